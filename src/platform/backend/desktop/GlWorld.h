#pragma once
// Draws the world as one camera sees it: mesh renderers with their materials
// (texture × colour × vertex colour, texture offset and scale, one
// directional light plus ambient, distance fog), soft blob shadows under
// the renderers that ask for one, then particles as camera-facing quads.
// Opaque surfaces first (grouped by mesh and texture), then blended ones
// back to front. Renderers outside the view are skipped.
#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/backend/desktop/GlProgram.h"

namespace platform {
class Material;
class MeshRenderer;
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
    bool ok() const { return program_.id() != 0; }

    // Returns the draw calls issued.
    int Draw(const CameraView& camera, const FogSettings& fog);

    // Meshes up to this size may be merged into the frame's plain-colour batch.
    static constexpr std::size_t kBatchMaxVertices = 4096;

private:
    struct Item {
        MeshRenderer* renderer;
        const Material* material;
        float depth;  // squared distance to the camera
    };
    struct DynVertex {
        float p[3], n[3], uv[2], c[4];
    };
    void AppendLit(const Item& it, const glm::vec3& ambient, const glm::vec3& lightDir, const glm::vec3& lightColor,
                   std::vector<DynVertex>& out);
    int DrawBlobShadows(const CameraView& camera);
    int DrawParticles(const CameraView& camera);
    void SetMaterialUniforms(const glm::vec4& color, const glm::vec2& scale, const glm::vec2& offset, bool lit);
    int DrawDynamic(const std::vector<DynVertex>& v, GLuint texture);

    GlResources& resources_;
    GlProgram program_;
    GLint uViewProj_ = -1, uModel_ = -1, uNormal_ = -1, uUvST_ = -1, uColor_ = -1, uLit_ = -1, uLightDir_ = -1,
          uLightColor_ = -1, uAmbient_ = -1, uCamera_ = -1, uFogColor_ = -1, uFog_ = -1, uTex_ = -1;
    GLuint dynVao_ = 0, dynVbo_ = 0;
    std::shared_ptr<Texture> blob_;  // soft round shadow / default particle dot
    std::shared_ptr<Texture> dot_;
    std::vector<DynVertex> scratch_;
    std::vector<DynVertex> closedScratch_;  // the batch of closed meshes
};

}  // namespace platform::desktop
