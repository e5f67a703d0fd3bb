#pragma once
// Mesh: triangles with normals, texture coordinates and optional vertex
// colours, built procedurally. Data only; a renderer uploads it once per
// id() and again whenever revision() changes.
//
// Winding: cross(b - a, c - a) of a triangle (a, b, c) points out of its
// front face (clockwise seen from the front in our left-handed space).
// UV (0, 0) is the bottom-left of a texture, v grows upward.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);  // a copy is a new mesh with its own id
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // one per position
    std::vector<glm::vec2> uvs;      // one per position
    std::vector<glm::vec4> colors;   // empty (all white) or one per position
    std::vector<std::uint32_t> indices;  // three per triangle
    // The surface of a solid, seen from outside only: a renderer may skip
    // its back faces. The solid builders (box, sphere, cylinder, cone,
    // capsule) set it, Merge keeps it when every part has it; set it false
    // after opening a hole.
    bool closed = false;

    std::uint64_t id() const { return id_; }
    std::uint64_t revision() const { return revision_; }
    // Call after changing the arrays, so that renderers upload them again.
    void MarkChanged() { ++revision_; }

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    // Axis-aligned bounds of the positions (zero when empty).
    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;
    // Consistent arrays: normals/uvs (and colours if any) per position,
    // indices in range and a multiple of 3.
    bool IsValid() const;

    // ---- Builders (centred on the origin unless said otherwise) ----------
    static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
    // Latitude/longitude sphere.
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Along y, with caps.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // Along y: base at -height/2, apex at +height/2.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // In the xz plane facing +y; uvScale repeats the texture.
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int divisionsX = 1,
                                       int divisionsZ = 1, const glm::vec2& uvScale = glm::vec2(1.0f));
    // Facing -z (toward a camera looking along +z), in the xy plane.
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    // Along y; height is the total height, caps included (at least 2 × radius).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                         int rings = 8);

    // One mesh from parts placed by a matrix, each tinted with a vertex
    // colour, so that static scenery costs one draw call.
    struct Part {
        std::shared_ptr<const Mesh> mesh;
        glm::mat4 transform{1.0f};
        glm::vec4 color{1.0f};
    };
    static std::shared_ptr<Mesh> Merge(const std::vector<Part>& parts, const std::string& name = "merged");

private:
    std::uint64_t id_;
    std::uint64_t revision_ = 1;
};

}  // namespace platform
