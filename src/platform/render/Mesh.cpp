/*
 * Builds triangle meshes in code, checks them and joins several into one. The solid and flat
 * shapes add vertices through Builder, which also settles the winding of each triangle, so the
 * shape code need not care about corner order. Round shapes describe a profile from bottom to top
 * and hand it to Revolve, with Cap closing flat ends. Merge bakes transforms and tints into the
 * vertices of a new mesh. Each mesh draws its id from one shared counter.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

namespace platform {
namespace {
// Atomic, so meshes constructed on different threads still get different ids. Counting starts at
// 1, so 0 is not handed out at the start.
std::atomic<std::uint64_t> g_nextMeshId{1};
constexpr float kPi = std::numbers::pi_v<float>;

// Appends to a mesh it only refers to, so the mesh must outlive it. Vertices have to be added
// before the triangles that use them, because Triangle reads their positions back.
struct Builder {
    Mesh& m;
    std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back(uv);
        return static_cast<std::uint32_t>(m.positions.size() - 1);
    }
    // Adds (a, b, c) so that its front faces along `outward`.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward) {
        // With a = (0,0,0), b = (1,0,0), c = (0,1,0) the cross product is (0,0,1). For an outward
        // of (0,0,-1) the dot product is negative, so the triangle is stored as (a, c, b).
        const glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        if (glm::dot(n, outward) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // A quad of four vertices in order around its edge.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const glm::vec3& outward) {
        // Both halves share the diagonal a-c, so the corners must go round the edge; a crossed
        // order would make the halves overlap.
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }
};

// A surface of revolution about y: profile points (radius, y) with their
// 2D normals (nr, ny), from bottom to top. Seam vertices are duplicated so
// that u runs 0..1.
void Revolve(Mesh& m, const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& profileNormals,
             const std::vector<float>& vs, int segments) {
    Builder b{m};
    // Indices are offset by what the mesh already holds, so a surface can be added to a mesh that
    // has other geometry.
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    const int rows = static_cast<int>(profile.size());
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float a = u * 2.0f * kPi;
            // The angle starts at +z and turns toward +x: u = 0 gives (0,0,1) and u = 0.25 gives
            // (1,0,0).
            const glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
            const glm::vec3 p = dir * profile[r].x + glm::vec3(0, profile[r].y, 0);
            glm::vec3 n = dir * profileNormals[r].x + glm::vec3(0, profileNormals[r].y, 0);
            // A zero normal cannot be normalized, so it falls back to straight up.
            n = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
            b.Vertex(p, n, {u, vs[r]});
        }
    // A row has one vertex more than it has segments because of the seam. With 4 segments the
    // stride is 5, so the quad at r = 1, s = 2 has corners 7, 8, 13 and 12 when base is 0.
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t i0 = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
            const std::uint32_t i1 = i0 + 1, i2 = i0 + stride + 1, i3 = i0 + stride;
            // Outward: the average normal of the quad's corners.
            const glm::vec3 out = m.normals[i0] + m.normals[i1] + m.normals[i2] + m.normals[i3];
            // A bottom edge of no length means row r is a pole, and a top edge of no length means
            // row r + 1 is one. Half of the quad would then have no area.
            const glm::vec3 e1 = m.positions[i1] - m.positions[i0];
            // Degenerate corners at the poles: keep only the real triangle.
            if (glm::length(e1) < 1e-7f) b.Triangle(i0, i2, i3, out);
            else if (glm::length(m.positions[i2] - m.positions[i3]) < 1e-7f) b.Triangle(i0, i1, i2, out);
            else b.Quad(i0, i1, i2, i3, out);
        }
}

// A flat disc at height y, fanned out from a centre vertex. It has its own rim vertices instead of
// reusing those of the side, because their normals point along y and sharing them would smooth
// away the hard edge.
void Cap(Mesh& m, float radius, float y, bool up, int segments) {
    Builder b{m};
    const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    const std::uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    // Taken after the centre is added, so it is the index of the first rim vertex.
    const auto first = static_cast<std::uint32_t>(m.positions.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * kPi;
        b.Vertex({std::sin(a) * radius, y, std::cos(a) * radius}, n, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int s = 0; s < segments; ++s)
        b.Triangle(centre, first + static_cast<std::uint32_t>(s), first + static_cast<std::uint32_t>(s) + 1, n);
}
}  // namespace

Mesh::Mesh() : id_(g_nextMeshId++) {}

// Copies the arrays but not the revision, which starts again at 1; with a fresh id the copy counts
// as a mesh not yet uploaded.
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      positions(o.positions),
      normals(o.normals),
      uvs(o.uvs),
      colors(o.colors),
      indices(o.indices),
      closed(o.closed),
      id_(g_nextMeshId++) {}

glm::vec3 Mesh::boundsMin() const {
    if (positions.empty()) return glm::vec3(0);
    // Starts from a real position, not from zero, so a mesh far from the origin does not get
    // bounds stretched to include it.
    glm::vec3 r = positions.front();
    for (const auto& p : positions) r = glm::min(r, p);
    return r;
}

glm::vec3 Mesh::boundsMax() const {
    if (positions.empty()) return glm::vec3(0);
    glm::vec3 r = positions.front();
    for (const auto& p : positions) r = glm::max(r, p);
    return r;
}

// An empty mesh passes. Merge relies on this check before it indexes normals, uvs and colors by
// position.
bool Mesh::IsValid() const {
    const std::size_t n = positions.size();
    if (normals.size() != n || uvs.size() != n || (!colors.empty() && colors.size() != n)) return false;
    if (indices.size() % 3 != 0) return false;
    return std::all_of(indices.begin(), indices.end(), [n](std::uint32_t i) { return i < n; });
}

// Uses 24 vertices, four per face, since each corner needs a different normal and UV on each of
// its three faces.
std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size) {
    auto m = std::make_shared<Mesh>();
    m->closed = true;
    m->name = "box";
    Builder b{*m};
    const glm::vec3 h = size * 0.5f;
    // Each face: its normal and two in-plane axes (u to the right, v up as seen from outside).
    struct Face {
        glm::vec3 n, u, v;
    } faces[] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                 {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                 {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
    for (const Face& f : faces) {
        // The products are per component, so each axis picks out its own half size: for size
        // (2,4,6) the face with normal (1,0,0) has its centre at (1,0,0), du = (0,0,3) and dv =
        // (0,2,0).
        const glm::vec3 c = f.n * h, du = f.u * h, dv = f.v * h;
        const std::uint32_t a = b.Vertex(c - du - dv, f.n, {0, 0});
        const std::uint32_t b1 = b.Vertex(c + du - dv, f.n, {1, 0});
        const std::uint32_t c1 = b.Vertex(c + du + dv, f.n, {1, 1});
        const std::uint32_t d = b.Vertex(c - du + dv, f.n, {0, 1});
        b.Quad(a, b1, c1, d, f.n);
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    // With a single ring both rows would be poles and the sphere would have no area.
    rings = std::max(rings, 2);
    auto m = std::make_shared<Mesh>();
    m->closed = true;
    m->name = "sphere";
    std::vector<glm::vec2> prof, norms;
    std::vector<float> vs;
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);  // 0 bottom .. 1 top
        // Latitude runs from -90 to 90 degrees; with 4 rings the rows lie at -90, -45, 0, 45 and
        // 90.
        const float phi = -kPi / 2 + t * kPi;
        prof.push_back({std::cos(phi) * radius, std::sin(phi) * radius});
        norms.push_back({std::cos(phi), std::sin(phi)});
        vs.push_back(t);
    }
    // The cosine of a rounded half pi is not exactly zero. With a large radius the leftover could
    // exceed the tolerance by which Revolve recognises a pole.
    prof.front().x = prof.back().x = 0;
    Revolve(*m, prof, norms, vs, segments);
    return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    auto m = std::make_shared<Mesh>();
    m->closed = true;
    m->name = "cylinder";
    const float h = height * 0.5f;
    // Both rows have the same purely radial normal, so the wall is shaded round but straight along
    // its height.
    Revolve(*m, {{radius, -h}, {radius, h}}, {{1, 0}, {1, 0}}, {0, 1}, segments);
    Cap(*m, radius, h, true, segments);
    Cap(*m, radius, -h, false, segments);
    return m;
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    auto m = std::make_shared<Mesh>();
    m->closed = true;
    m->name = "cone";
    const float h = height * 0.5f;
    // Perpendicular to the slope (-radius, height), as their dot product is zero. Radius 0.5 and
    // height 1 give about (0.89, 0.45).
    const glm::vec2 side = glm::normalize(glm::vec2(height, radius));  // normal of the slanted side
    Revolve(*m, {{radius, -h}, {0, h}}, {side, side}, {0, 1}, segments);
    Cap(*m, radius, -h, false, segments);
    return m;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);  // per hemisphere
    // Keeps half from going negative, which would push the hemispheres past each other; at exactly
    // 2 × radius the shape is a sphere.
    height = std::max(height, 2 * radius);
    auto m = std::make_shared<Mesh>();
    m->closed = true;
    m->name = "capsule";
    const float half = height * 0.5f - radius;  // centre of each hemisphere
    std::vector<glm::vec2> prof, norms;
    std::vector<float> vs;
    // v follows the height, not the angle, so a texture is spread evenly along y: with height 2
    // and radius 0.5 the lower equator at y = -0.5 gets v = 0.25.
    auto add = [&](float phi, float centreY) {
        prof.push_back({std::cos(phi) * radius, centreY + std::sin(phi) * radius});
        norms.push_back({std::cos(phi), std::sin(phi)});
        vs.push_back((prof.back().y + height * 0.5f) / height);
    };
    for (int r = 0; r <= rings; ++r) add(-kPi / 2 + kPi / 2 * static_cast<float>(r) / static_cast<float>(rings), -half);
    // Starts again at the equator, so there are two equator rows, at -half and +half. The strip
    // Revolve puts between them is the straight wall.
    for (int r = 0; r <= rings; ++r) add(kPi / 2 * static_cast<float>(r) / static_cast<float>(rings), half);
    prof.front().x = prof.back().x = 0;
    Revolve(*m, prof, norms, vs, segments);
    return m;
}

// A grid of (divisionsX + 1) × (divisionsZ + 1) shared vertices. closed stays false, since a sheet
// is not a solid.
std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int divisionsX, int divisionsZ, const glm::vec2& uvScale) {
    divisionsX = std::max(divisionsX, 1);
    divisionsZ = std::max(divisionsZ, 1);
    auto m = std::make_shared<Mesh>();
    m->name = "plane";
    Builder b{*m};
    const glm::vec3 up(0, 1, 0);
    for (int z = 0; z <= divisionsZ; ++z)
        for (int x = 0; x <= divisionsX; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(divisionsX);
            const float v = static_cast<float>(z) / static_cast<float>(divisionsZ);
            b.Vertex({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, up, glm::vec2(u, v) * uvScale);
        }
    const auto stride = static_cast<std::uint32_t>(divisionsX + 1);
    for (int z = 0; z < divisionsZ; ++z)
        for (int x = 0; x < divisionsX; ++x) {
            // No base offset is needed as the mesh starts empty. With divisionsX = 2 the stride is
            // 3, and the second cell uses 1, 2, 5 and 4.
            const std::uint32_t i0 = static_cast<std::uint32_t>(z) * stride + static_cast<std::uint32_t>(x);
            b.Quad(i0, i0 + 1, i0 + stride + 1, i0 + stride, up);
        }
    return m;
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
    auto m = std::make_shared<Mesh>();
    m->name = "quad";
    Builder b{*m};
    const glm::vec3 n(0, 0, -1);
    const float w = width * 0.5f, h = height * 0.5f;
    const auto a = b.Vertex({-w, -h, 0}, n, {0, 0});
    const auto b1 = b.Vertex({w, -h, 0}, n, {1, 0});
    const auto c = b.Vertex({w, h, 0}, n, {1, 1});
    const auto d = b.Vertex({-w, h, 0}, n, {0, 1});
    b.Quad(a, b1, c, d, n);
    return m;
}

std::shared_ptr<Mesh> Mesh::Merge(const std::vector<Part>& parts, const std::string& name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->closed = !parts.empty();
    for (const Part& p : parts) {
        // Skipped parts add nothing and do not affect closed.
        if (!p.mesh || !p.mesh->IsValid()) continue;
        const Mesh& src = *p.mesh;
        m->closed = m->closed && src.closed;
        const auto base = static_cast<std::uint32_t>(m->positions.size());
        // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2
        // turns the direction (1,1,0) into (0.5,1,0), which is normalized below.
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(p.transform)));
        // A mirroring matrix turns triangles inside out: flip them back.
        const bool mirrored = glm::determinant(glm::mat3(p.transform)) < 0;
        for (std::size_t i = 0; i < src.positions.size(); ++i) {
            m->positions.push_back(glm::vec3(p.transform * glm::vec4(src.positions[i], 1.0f)));
            const glm::vec3 n = normalMat * src.normals[i];
            m->normals.push_back(glm::length(n) > 0 ? glm::normalize(n) : n);
            m->uvs.push_back(src.uvs[i]);
            // Written for every vertex, even for parts without colours of their own, so that
            // colors stays the same length as positions.
            m->colors.push_back(p.color * (src.colors.empty() ? glm::vec4(1.0f) : src.colors[i]));
        }
        for (std::size_t i = 0; i + 2 < src.indices.size(); i += 3) {
            const std::uint32_t a = src.indices[i] + base, b = src.indices[i + 1] + base, c = src.indices[i + 2] + base;
            if (mirrored) m->indices.insert(m->indices.end(), {a, c, b});
            else m->indices.insert(m->indices.end(), {a, b, c});
        }
    }
    return m;
}

}  // namespace platform
