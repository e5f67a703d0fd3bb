#pragma once
// Draws the world as one camera sees it: mesh renderers with their materials
// (texture × colour × vertex colour, texture offset and scale, one
// directional light plus ambient, distance fog), soft blob shadows under
// the renderers that ask for one, then particles as camera-facing quads.
// Opaque surfaces first (grouped by mesh and texture), then blended ones
// back to front. Renderers outside the view are skipped.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/backend/desktop/GlProgram.h"

namespace platform {
class Material;
class MeshRenderer;
class ParticleSystem;
class RenderScene;
class Texture;
}

namespace platform::desktop {

class GlResources;

struct CameraView {
    glm::mat4 view{1.f};
    glm::mat4 projection{1.f};
    glm::vec3 position{0.f};
};

struct FogSettings {
    bool enabled = true;
    glm::vec3 color{0.72f, 0.84f, 0.95f};
    float start = 60.f;  // metres from the camera
    float end = 300.f;
};

class GlWorld {
public:
    GlWorld(GlResources& resources, bool gles);
    ~GlWorld();
    GlWorld(const GlWorld&) = delete;
    GlWorld& operator=(const GlWorld&) = delete;
    bool ok() const { return ok_; }

    // Returns the draw calls issued.
    int Draw(const CameraView& camera, const FogSettings& fog);

    // Meshes up to this size may be merged into the frame's plain-colour batch.
    static constexpr std::size_t kBatchMaxVertices = 4096;

private:
    struct Item {
        MeshRenderer* renderer;
        const Material* material;
        float depth;  // squared distance to the camera
        bool blended;
    };
    struct DynVertex {
        float p[3], n[3], uv[2], c[4];
    };
    struct Batch {
        std::vector<DynVertex> vertices;
        std::vector<std::uint32_t> indices;
        void Clear() {
            vertices.clear();
            indices.clear();
        }
    };
    // The world's shaders: one samples the material's texture, one does not.
    struct Program {
        bool Build(const char* name, const char* fragment, bool gles, const GlProgramCache* cache);
        GlProgram program;
        GLint uViewProj = -1, uModel = -1, uNormal = -1, uUvST = -1, uColor = -1, uLit = -1, uLightDir = -1,
              uLightColor = -1, uAmbient = -1, uCamera = -1, uFogColor = -1, uFog = -1, uTex = -1;
        std::uint64_t frame = 0;  // the frame whose uniforms it holds
    };
    struct FrameUniforms {
        glm::mat4 viewProj{1.f};
        glm::vec3 camera{0.f}, fogColor{0.f};
        glm::vec2 fog{0.f};
        glm::vec3 ambient{0.f}, lightDir{0.f, -1.f, 0.f}, lightColor{0.f};
    };
    struct DynBuffer {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizeiptr vertexCapacity = 0, indexCapacity = 0;
    };
    // Drawn with blending, back to front, both sides.
    static bool IsBlended(const Material& m);
    // The frame's state and uniforms.
    void BeginFrame(const RenderScene& scene, const CameraView& camera, const FogSettings& fog);
    // The visible renderers into opaque_ (near to far) and blended_ (far to near).
    void Collect(const RenderScene& scene, const CameraView& camera);
    // Each returns the draw calls issued.
    int DrawOpaque();
    int DrawBlended(const CameraView& camera);
    int DrawItem(const Item& it);
    void SetCulling(bool on);
    void AppendLit(const Item& it, const glm::vec3& ambient, const glm::vec3& lightDir, const glm::vec3& lightColor,
                   Batch& out);
    int DrawBlobShadows(const CameraView& camera);
    int DrawParticles(const CameraView& camera);
    // Makes p current, with this frame's uniforms.
    void Use(Program& p);
    void SetMaterialUniforms(const glm::vec4& color, const glm::vec2& scale, const glm::vec2& offset, bool lit);
    // indices: null for a plain triangle list.
    int DrawDynamic(const std::vector<DynVertex>& v, const std::vector<std::uint32_t>* indices, GLuint texture);
    DynBuffer& NextDynBuffer();

    GlResources& resources_;
    bool ok_ = false;
    Program textured_, plain_;
    Program* current_ = nullptr;
    std::uint64_t frame_ = 0;
    FrameUniforms frameUniforms_;
    std::vector<DynBuffer> dyn_;
    std::size_t dynUsed_ = 0;  // in this frame
    std::shared_ptr<Texture> blob_;  // soft round shadow / default particle dot
    std::shared_ptr<Texture> dot_;
    std::vector<DynVertex> scratch_;
    // The frame's draw lists, kept so that a steady frame allocates nothing.
    std::vector<Item> opaque_, blended_, single_;
    std::vector<const ParticleSystem*> systems_;
    GLuint boundTex_ = 0;
    bool culling_ = false;
    Batch open_, closed_;  // the plain-colour batches: both sides drawn, and closed meshes
};

}  // namespace platform::desktop
