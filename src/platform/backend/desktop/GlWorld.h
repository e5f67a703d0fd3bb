#pragma once
// Draws the world as one camera sees it: mesh renderers with their materials
// (texture × colour × vertex colour, texture offset and scale, one
// directional light plus ambient, distance fog), soft blob shadows under
// the renderers that ask for one, then particles as camera-facing quads.
// Opaque surfaces first (near to far), then blended ones back to front.
// Renderers outside the view are skipped. Small plain-coloured opaque
// meshes are merged into one batch lit on the CPU: those that held still
// stay on the GPU until one of them moves, changes colour, mesh or
// visibility, or the light changes; those that move are merged each frame.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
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

    // What the last Draw did, for the benchmarks and tests.
    struct FrameStats {
        int drawCalls = 0;
        std::size_t uploadBytes = 0;  // vertex and index data sent this frame
        double cpuUs = 0;             // the calling thread's CPU time in Draw, with cpuClockUs set
        int merged = 0;               // renderers drawn in the plain-colour batches
        int mergedEachFrame = 0;      // of them, those merged again this frame (moving)
        bool keptRebuilt = false;     // the kept batch was made again
        std::uint64_t allocations = 0;  // counted only with allocationCount set
    };
    // A benchmark's or test's count of heap allocations so far and its
    // thread CPU clock (microseconds), read around each Draw; none in the
    // game, whose frames then pay for neither.
    static inline std::uint64_t (*allocationCount)() = nullptr;
    static inline double (*cpuClockUs)() = nullptr;
    const FrameStats& lastFrame() const { return stats_; }

private:
    // Where an opaque renderer goes: drawn on its own, merged into the
    // batch kept on the GPU across frames, or into the one made each frame.
    enum class Merge : std::uint8_t { None, Kept, Frame };
    struct Item {
        MeshRenderer* renderer;
        const Material* material;
        glm::mat4 model;
        float depth;  // squared distance to the camera
        bool blended;
        Merge merge;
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
    // What a merged renderer's vertices are made from, besides the light.
    struct MergeInputs {
        glm::mat4 model{0.f};
        glm::vec4 color{0.f};
        bool lit = false, closed = false;
        bool operator==(const MergeInputs&) const = default;
    };
    // Kept per renderer from frame to frame.
    struct Tracked {
        std::uint64_t meshId = 0, meshRevision = 0;
        glm::vec3 lo{0.f}, hi{0.f};  // the mesh's own bounds (costly to find: every vertex)
        MergeInputs inputs;
        std::uint32_t stillFrames = 0;  // frames its inputs have not changed
        std::uint64_t seen = 0;        // the last frame it was listed
    };
    // A renderer whose inputs held for this many frames joins the kept
    // batch; one that moves every frame stays in the frame's batch, so a
    // figure in motion does not make the still beach be merged again.
    static constexpr std::uint32_t kSettleFrames = 4;
    struct KeptBuffer {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizeiptr vertexCapacity = 0, indexCapacity = 0;
        GLsizei indexCount = 0;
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
    // The kept batch made again from this frame's kept renderers, when
    // they or the light differ from those it was made of.
    void UpdateKept();
    // Forgets renderers not listed for a while.
    void SweepTracked();
    // In the first frame with debug lines on: each draw's time (after a
    // glFinish) and its state, which tells the driver's shader variants.
    void NoteDraw(const char* what, const Texture* texture);
    int DrawBlobShadows(const CameraView& camera);
    int DrawParticles(const CameraView& camera);
    // Makes p current, with this frame's uniforms.
    void Use(Program& p);
    void SetMaterialUniforms(const glm::vec4& color, const glm::vec2& scale, const glm::vec2& offset, bool lit);
    // indices: null for a plain triangle list.
    int DrawDynamic(const std::vector<DynVertex>& v, const std::vector<std::uint32_t>* indices, GLuint texture);
    DynBuffer& NextDynBuffer();
    void SetIdentityModel();
    static void MakeVertexArray(GLuint& vao, GLuint& vbo, GLuint& ibo);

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
    bool noteDraws_ = false;  // this frame's draws are logged
    bool blending_ = false, depthWrite_ = true;  // for the notes
    double noteStart_ = 0;
    FrameStats stats_;
    Batch batch_;  // the plain-colour batch merged this frame
    // The one kept across frames, and what it was made of.
    Batch keptCpu_;
    KeptBuffer kept_;
    std::vector<const MeshRenderer*> keptNow_, keptMembers_;
    glm::vec3 keptAmbient_{-1.f}, keptLightDir_{0.f}, keptLightColor_{-1.f};
    bool keptValid_ = false;
    std::unordered_map<const MeshRenderer*, Tracked> tracked_;
};

}  // namespace platform::desktop
