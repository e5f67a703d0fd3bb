#include "platform/backend/desktop/GlWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "platform/backend/desktop/GlResources.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderScene.h"
#include "platform/render/Texture.h"

namespace platform::desktop {

namespace {

// Light and fog are worked out per vertex: on llvmpipe the fragment stage
// is the whole cost of a frame, and the scene's surfaces are flat or finely
// divided enough for a directional light and a gentle fog.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform vec4 uUvST;
uniform vec4 uColor;
uniform float uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform vec2 uFog;
out vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vec4 c = uColor * aColor;
    if (uLit > 0.5) {
        vec3 n = normalize(uNormalMat * aNormal);
        c.rgb *= uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0);
    }
    vColor = c;
    vFog = uFog.y > uFog.x ? clamp((distance(world.xyz, uCamera) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) : 0.0;
    vUv = aUv * uUvST.xy + uUvST.zw;
    gl_Position = uViewProj * world;
}
)";

const char* kFragment = R"(
in highp vec2 vUv;
in vec4 vColor;
in float vFog;
uniform sampler2D uTex;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUv) * vColor;
    fragColor = vec4(mix(c.rgb, uFogColor, vFog), c.a);
}
)";

// Surfaces without a texture (the sky's gradient, the plain-coloured
// batch) skip the fetch: on llvmpipe a sampled pixel costs about twice a
// plain one, even from a white texture or behind a uniform branch.
const char* kFragmentPlain = R"(
in vec4 vColor;
in float vFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(vColor.rgb, uFogColor, vFog), vColor.a);
}
)";

double WallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The view's six planes, normalised, from its view-projection matrix.
struct Frustum {
    explicit Frustum(const glm::mat4& vp) {
        const glm::mat4 t = glm::transpose(vp);
        const glm::vec4 raw[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
        for (int i = 0; i < 6; ++i) {
            const float len = glm::length(glm::vec3(raw[i]));
            planes[i] = len > 0 ? raw[i] / len : glm::vec4(0.f);
        }
    }
    // Bounding sphere outside any of the planes.
    bool Outside(const glm::vec3& mn, const glm::vec3& mx) const {
        const glm::vec3 centre = (mn + mx) * 0.5f;
        const float radius = glm::length(mx - mn) * 0.5f;
        for (const glm::vec4& p : planes) {
            if (p == glm::vec4(0.f)) continue;
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
        }
        return false;
    }
    glm::vec4 planes[6];
};

}  // namespace

bool GlWorld::Program::Build(const char* name, const char* fragment, bool gles, const GlProgramCache* cache) {
    if (!program.Build(name, kVertex, fragment, gles, cache)) return false;
    uViewProj = program.Uniform("uViewProj");
    uModel = program.Uniform("uModel");
    uNormal = program.Uniform("uNormalMat");
    uUvST = program.Uniform("uUvST");
    uColor = program.Uniform("uColor");
    uLit = program.Uniform("uLit");
    uLightDir = program.Uniform("uLightDir");
    uLightColor = program.Uniform("uLightColor");
    uAmbient = program.Uniform("uAmbient");
    uCamera = program.Uniform("uCamera");
    uFogColor = program.Uniform("uFogColor");
    uFog = program.Uniform("uFog");
    uTex = program.Uniform("uTex");
    return true;
}

GlWorld::GlWorld(GlResources& resources, bool gles) : resources_(resources) {
    const GlProgramCache* cache = resources.programCache();
    if (!textured_.Build("world", kFragment, gles, cache) ||
        !plain_.Build("world (plain)", kFragmentPlain, gles, cache))
        return;
    ok_ = true;
    // Repeated like the world's other textures, so that the blended draws
    // share one shader variant of a software rasterizer (a clamped blob cost
    // a compile of its own, ~75 ms of a cold first frame). Their edges are
    // clear to within 1/64, so repeating samples them alike.
    blob_ = Texture::RadialGradient(64, {0, 0, 0, 0.55f}, {0, 0, 0, 0});
    blob_->name = "blob shadow";
    blob_->wrap = TextureWrap::Repeat;
    dot_ = Texture::RadialGradient(64, {1, 1, 1, 1}, {1, 1, 1, 0});
    dot_->name = "particle";
    dot_->wrap = TextureWrap::Repeat;
}

GlWorld::~GlWorld() {
    for (DynBuffer& b : dyn_) {
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vbo);
        glDeleteBuffers(1, &b.ibo);
    }
    if (kept_.vao) {
        glDeleteVertexArrays(1, &kept_.vao);
        glDeleteBuffers(1, &kept_.vbo);
        glDeleteBuffers(1, &kept_.ibo);
    }
}

void GlWorld::Use(Program& p) {
    if (current_ != &p) {
        glUseProgram(p.program.id());
        current_ = &p;
    }
    if (p.frame == frame_) return;
    // The frame's own uniforms, once per program and frame.
    p.frame = frame_;
    const FrameUniforms& f = frameUniforms_;
    glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, &f.viewProj[0][0]);
    glUniform1i(p.uTex, 0);
    glUniform3f(p.uCamera, f.camera.x, f.camera.y, f.camera.z);
    glUniform3f(p.uFogColor, f.fogColor.r, f.fogColor.g, f.fogColor.b);
    glUniform2f(p.uFog, f.fog.x, f.fog.y);
    glUniform3f(p.uAmbient, f.ambient.r, f.ambient.g, f.ambient.b);
    glUniform3f(p.uLightDir, f.lightDir.x, f.lightDir.y, f.lightDir.z);
    glUniform3f(p.uLightColor, f.lightColor.r, f.lightColor.g, f.lightColor.b);
}

void GlWorld::SetMaterialUniforms(const glm::vec4& color, const glm::vec2& scale, const glm::vec2& offset, bool lit) {
    glUniform4f(current_->uColor, color.r, color.g, color.b, color.a);
    glUniform4f(current_->uUvST, scale.x, scale.y, offset.x, offset.y);
    glUniform1f(current_->uLit, lit ? 1.f : 0.f);
}

void GlWorld::MakeVertexArray(GLuint& vao, GLuint& vbo, GLuint& ibo) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const auto stride = static_cast<GLsizei>(sizeof(DynVertex));
    auto attribute = [&](GLuint at, GLint n, std::size_t offset) {
        glEnableVertexAttribArray(at);
        glVertexAttribPointer(at, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    attribute(GlResources::kPosition, 3, offsetof(DynVertex, p));
    attribute(GlResources::kNormal, 3, offsetof(DynVertex, n));
    attribute(GlResources::kUv, 2, offsetof(DynVertex, uv));
    attribute(GlResources::kColor, 4, offsetof(DynVertex, c));
}

GlWorld::DynBuffer& GlWorld::NextDynBuffer() {
    // One buffer per dynamic draw of a frame: rewriting a buffer that an
    // earlier draw of the same frame still reads would make a software
    // rasterizer finish that draw first.
    if (dynUsed_ == dyn_.size()) {
        DynBuffer b;
        MakeVertexArray(b.vao, b.vbo, b.ibo);
        dyn_.push_back(b);
    }
    return dyn_[dynUsed_++];
}

void GlWorld::SetIdentityModel() {
    const glm::mat4 identity(1.f);
    const glm::mat3 normal(1.f);
    glUniformMatrix4fv(current_->uModel, 1, GL_FALSE, &identity[0][0]);
    glUniformMatrix3fv(current_->uNormal, 1, GL_FALSE, &normal[0][0]);
}

namespace {
// Into a buffer kept from frame to frame: grown (by half again) when too
// small, otherwise overwritten in place, so a steady frame allocates nothing.
void Fill(GLenum target, GLsizeiptr& capacity, std::size_t bytes, const void* data, std::size_t& sent) {
    sent += bytes;
    const auto size = static_cast<GLsizeiptr>(bytes);
    if (size > capacity) {
        capacity = size + size / 2;
        glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(target, 0, size, data);
}
}  // namespace

int GlWorld::DrawDynamic(const std::vector<DynVertex>& v, const std::vector<std::uint32_t>* indices, GLuint texture) {
    if (v.empty() || (indices && indices->empty())) return 0;
    SetIdentityModel();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    DynBuffer& b = NextDynBuffer();
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    Fill(GL_ARRAY_BUFFER, b.vertexCapacity, v.size() * sizeof(DynVertex), v.data(), stats_.uploadBytes);
    if (indices) {
        Fill(GL_ELEMENT_ARRAY_BUFFER, b.indexCapacity, indices->size() * sizeof(std::uint32_t), indices->data(),
             stats_.uploadBytes);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices->size()), GL_UNSIGNED_INT, nullptr);
    } else {
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
    }
    return 1;
}

void GlWorld::NoteDraw(const char* what, const Texture* texture) {
    if (!noteDraws_) return;
    glFinish();
    const double now = WallMs();
    char tex[160] = "none";
    if (texture)
        std::snprintf(tex, sizeof tex, "'%s' %dx%d %s %s%s", texture->name.c_str(), texture->width(), texture->height(),
                      texture->wrap == TextureWrap::Repeat ? "repeat" : "clamp",
                      texture->filter == TextureFilter::Linear ? "linear" : "nearest", texture->mipmaps ? " mipmapped" : "");
    char line[320];
    std::snprintf(line, sizeof line, "first frame: world draw %s %.1f ms (%s, blend %s, cull %s, depth write %s, texture %s)",
                  what, now - noteStart_, current_ == &textured_ ? "textured" : "plain", blending_ ? "on" : "off",
                  culling_ ? "on" : "off", depthWrite_ ? "on" : "off", tex);
    Log::Debug(line);
    noteStart_ = now;
}

bool GlWorld::IsBlended(const Material& m) { return m.transparent || m.color.a < 1.f; }

void GlWorld::SetCulling(bool on) {
    if (on == culling_) return;
    culling_ = on;
    if (on) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
}

int GlWorld::Draw(const CameraView& cam, const FogSettings& fog) {
    if (!ok()) return 0;
    RenderScene* scene = RenderScene::Find();
    if (!scene) return 0;
    stats_ = FrameStats{};
    noteDraws_ = frame_ == 0 && Log::debug();
    if (noteDraws_) {
        glFinish();
        noteStart_ = WallMs();
    }
    const double cpu0 = cpuClockUs ? cpuClockUs() : 0;
    const std::uint64_t allocs0 = allocationCount ? allocationCount() : 0;
    BeginFrame(*scene, cam, fog);
    Collect(*scene, cam);
    int calls = DrawOpaque();
    calls += DrawBlended(cam);
    glBindVertexArray(0);
    stats_.drawCalls = calls;
    if (cpuClockUs) stats_.cpuUs = cpuClockUs() - cpu0;
    if (allocationCount) stats_.allocations = allocationCount() - allocs0;
    return calls;
}

void GlWorld::BeginFrame(const RenderScene& scene, const CameraView& cam, const FogSettings& fog) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Closed meshes lose their back faces (planes and quads are seen from
    // both sides). Our front faces wind clockwise in a left-handed space,
    // and stay clockwise on the screen: the reverse of GL's default.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    culling_ = false;
    Light* sun = Light::sun();
    const glm::vec3 dir = sun ? glm::normalize(sun->direction()) : glm::vec3(0, -1, 0);
    const glm::vec3 lc = sun ? sun->color * sun->intensity : glm::vec3(0.f);
    ++frame_;
    dynUsed_ = 0;
    current_ = nullptr;
    boundTex_ = 0;
    frameUniforms_ = FrameUniforms{cam.projection * cam.view,
                                   cam.position,
                                   fog.color,
                                   fog.enabled ? glm::vec2(fog.start, fog.end) : glm::vec2(0.f),
                                   scene.ambientLight,
                                   dir,
                                   lc};
}

void GlWorld::Collect(const RenderScene& scene, const CameraView& cam) {
    // Kept from frame to frame: a steady frame allocates nothing here.
    opaque_.clear();
    blended_.clear();
    single_.clear();
    keptNow_.clear();
    const Frustum view(frameUniforms_.viewProj);
    for (const Ref<MeshRenderer>& ref : scene.renderers()) {
        MeshRenderer* r = ref.Get();
        if (!r || !r->mesh || r->mesh->indices.empty() || !r->IsActiveAndEnabled()) continue;
        const Mesh& mesh = *r->mesh;
        Tracked& t = tracked_[r];  // a node allocated only when a renderer is first seen
        t.seen = frame_;
        if (t.meshId != mesh.id() || t.meshRevision != mesh.revision()) {
            t.meshId = mesh.id();
            t.meshRevision = mesh.revision();
            t.lo = mesh.boundsMin();
            t.hi = mesh.boundsMax();
            t.stillFrames = 0;
        }
        const glm::mat4 model = r->transform().localToWorldMatrix();
        static const Material kDefault;
        const Material* m = r->sharedMaterial ? r->sharedMaterial.get() : &kDefault;
        // Whether it moved or changed colour is noted even while out of view.
        const MergeInputs inputs{model, m->color, m->lit, mesh.closed};
        if (inputs == t.inputs) {
            if (t.stillFrames < kSettleFrames) ++t.stillFrames;
        } else {
            t.inputs = inputs;
            t.stillFrames = 0;
        }
        // World bounds: the mesh's box through the model matrix.
        glm::vec3 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 c((i & 1) ? t.hi.x : t.lo.x, (i & 2) ? t.hi.y : t.lo.y, (i & 4) ? t.hi.z : t.lo.z);
            const glm::vec3 w(model * glm::vec4(c, 1.f));
            mn = glm::min(mn, w);
            mx = glm::max(mx, w);
        }
        if (view.Outside(mn, mx)) continue;
        const glm::vec3 d = (mn + mx) * 0.5f - cam.position;
        const bool blended = IsBlended(*m);
        Merge merge = Merge::None;
        if (!blended && !m->mainTexture && mesh.vertexCount() <= kBatchMaxVertices) {
            merge = t.stillFrames >= kSettleFrames ? Merge::Kept : Merge::Frame;
            if (merge == Merge::Kept) keptNow_.push_back(r);
        }
        (blended ? blended_ : opaque_).push_back(Item{r, m, model, glm::dot(d, d), blended, merge});
    }
    // Near to far: hidden fragments then fail the depth test before shading,
    // which matters more on a software rasterizer than texture switches.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
    std::sort(blended_.begin(), blended_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    if ((frame_ & 255) == 0) SweepTracked();
}

void GlWorld::SweepTracked() {
    // A renderer unlisted for a frame is gone or hidden; kept longer, it
    // may come back (a hidden one shown again keeps its count).
    for (auto it = tracked_.begin(); it != tracked_.end();) {
        if (it->second.seen + 256 < frame_) it = tracked_.erase(it);
        else ++it;
    }
}

int GlWorld::DrawItem(const Item& it) {
    const GlMesh* gm = resources_.MeshFor(it.renderer->mesh);
    if (!gm || gm->indexCount == 0) return 0;
    Use(it.material->mainTexture ? textured_ : plain_);
    const GLuint tex = resources_.TextureFor(it.material->mainTexture);
    if (tex != boundTex_) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex);
        boundTex_ = tex;
    }
    const glm::mat4& model = it.model;
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    // Blended surfaces keep both sides: the far side shows through.
    SetCulling(it.renderer->mesh->closed && !it.blended);
    // A mirroring matrix turns the winding over.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW);
    glUniformMatrix4fv(current_->uModel, 1, GL_FALSE, &model[0][0]);
    glUniformMatrix3fv(current_->uNormal, 1, GL_FALSE, &normal[0][0]);
    SetMaterialUniforms(it.material->color, it.material->mainTextureScale, it.material->WrappedTextureOffset(),
                        it.material->lit);
    glBindVertexArray(gm->vao);
    glDrawElements(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr);
    if (noteDraws_) NoteDraw(it.renderer->sceneObject().name().c_str(), it.material->mainTexture.get());
    return 1;
}

void GlWorld::UpdateKept() {
    const FrameUniforms& f = frameUniforms_;
    if (keptValid_ && keptNow_ == keptMembers_ && f.ambient == keptAmbient_ && f.lightDir == keptLightDir_ &&
        f.lightColor == keptLightColor_)
        return;
    // Made in this frame's near-to-far order, kept while the camera moves.
    keptCpu_.Clear();
    for (const Item& it : opaque_)
        if (it.merge == Merge::Kept) AppendLit(it, f.ambient, f.lightDir, f.lightColor, keptCpu_);
    kept_.indexCount = static_cast<GLsizei>(keptCpu_.indices.size());
    if (!keptCpu_.indices.empty()) {
        if (!kept_.vao) MakeVertexArray(kept_.vao, kept_.vbo, kept_.ibo);
        glBindVertexArray(kept_.vao);
        glBindBuffer(GL_ARRAY_BUFFER, kept_.vbo);
        Fill(GL_ARRAY_BUFFER, kept_.vertexCapacity, keptCpu_.vertices.size() * sizeof(DynVertex),
             keptCpu_.vertices.data(), stats_.uploadBytes);
        Fill(GL_ELEMENT_ARRAY_BUFFER, kept_.indexCapacity, keptCpu_.indices.size() * sizeof(std::uint32_t),
             keptCpu_.indices.data(), stats_.uploadBytes);
    }
    keptMembers_ = keptNow_;  // within its capacity once the scene has settled
    keptAmbient_ = f.ambient;
    keptLightDir_ = f.lightDir;
    keptLightColor_ = f.lightColor;
    keptValid_ = true;
    stats_.keptRebuilt = true;
}

int GlWorld::DrawOpaque() {
    glDisable(GL_BLEND);
    blending_ = false;
    // Small plain-coloured opaque meshes (a figure's parts, poles, props)
    // go out together, lit here: those that held still in a batch kept on
    // the GPU across frames, those that move in one merged each frame.
    // Indexed, so each shared vertex is transformed once; drawn with
    // culling, open meshes with their triangles twice, once each way.
    batch_.Clear();
    const FrameUniforms& f = frameUniforms_;
    for (const Item& it : opaque_) {
        if (it.merge == Merge::None) {
            single_.push_back(it);
            continue;
        }
        ++stats_.merged;
        if (it.merge == Merge::Kept) continue;
        ++stats_.mergedEachFrame;
        AppendLit(it, f.ambient, f.lightDir, f.lightColor, batch_);
    }
    UpdateKept();
    int calls = 0;
    if (stats_.merged > 0) {
        Use(plain_);
        SetMaterialUniforms(glm::vec4(1.f), glm::vec2(1.f), glm::vec2(0.f), false);
        SetCulling(true);
        if (kept_.indexCount > 0) {
            SetIdentityModel();
            glBindVertexArray(kept_.vao);
            glDrawElements(GL_TRIANGLES, kept_.indexCount, GL_UNSIGNED_INT, nullptr);
            NoteDraw("kept batch", nullptr);
            ++calls;
        }
        if (DrawDynamic(batch_.vertices, &batch_.indices, resources_.white()) > 0) {
            NoteDraw("frame batch", nullptr);
            ++calls;
        }
        boundTex_ = 0;
    }
    for (const Item& it : single_) calls += DrawItem(it);
    SetCulling(false);
    glFrontFace(GL_CW);
    return calls;
}

int GlWorld::DrawBlended(const CameraView& cam) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    blending_ = true;
    depthWrite_ = false;
    int calls = DrawBlobShadows(cam);
    boundTex_ = 0;
    for (const Item& it : blended_) calls += DrawItem(it);
    calls += DrawParticles(cam);
    SetCulling(false);
    glFrontFace(GL_CW);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    blending_ = false;
    depthWrite_ = true;
    return calls;
}

void GlWorld::AppendLit(const Item& it, const glm::vec3& ambient, const glm::vec3& lightDir, const glm::vec3& lightColor,
                        Batch& out) {
    const Mesh& m = *it.renderer->mesh;
    const Material& mat = *it.material;
    const glm::mat4& model = it.model;
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
    const std::size_t n = m.positions.size();
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 p(model * glm::vec4(m.positions[i], 1.f));
        const glm::vec3 nn = i < m.normals.size() ? glm::normalize(normalMat * m.normals[i]) : glm::vec3(0, 1, 0);
        glm::vec4 col = mat.color * (i < m.colors.size() ? m.colors[i] : glm::vec4(1.f));
        if (mat.lit) col = glm::vec4(glm::vec3(col) * (ambient + lightColor * std::max(glm::dot(nn, -lightDir), 0.f)), col.a);
        out.vertices.push_back(DynVertex{{p.x, p.y, p.z}, {nn.x, nn.y, nn.z}, {0, 0}, {col.r, col.g, col.b, col.a}});
    }
    // In world space a mirrored mesh's triangles are inside out: turn them
    // back. An open mesh is seen from both sides: each triangle also the
    // other way round, with the same colours, as drawn without culling.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const std::uint32_t a = m.indices[t], b = m.indices[mirrored ? t + 2 : t + 1], c = m.indices[mirrored ? t + 1 : t + 2];
        if (a >= n || b >= n || c >= n) continue;
        out.indices.insert(out.indices.end(), {base + a, base + b, base + c});
        if (!m.closed) out.indices.insert(out.indices.end(), {base + a, base + c, base + b});
    }
}

int GlWorld::DrawBlobShadows(const CameraView& cam) {
    RenderScene* scene = RenderScene::Find();
    scratch_.clear();
    for (const Ref<MeshRenderer>& ref : scene->renderers()) {
        MeshRenderer* r = ref.Get();
        if (!r || !r->castBlobShadow || !r->IsActiveAndEnabled()) continue;
        glm::vec3 mn, mx;
        r->WorldBounds(mn, mx);
        const glm::vec3 centre = (mn + mx) * 0.5f;
        // The ground below: the first collider under the object's lowest point.
        float groundY = 0.f;
        RaycastHit hit;
        if (Physics::Raycast(Ray{{centre.x, mn.y - 0.02f, centre.z}, {0, -1, 0}}, hit, 100.f)) groundY = hit.point.y;
        const float height = std::max(0.f, mn.y - groundY);
        // Higher above the ground: fainter and a little wider.
        const float fade = std::clamp(1.f - height / 4.f, 0.f, 1.f);
        if (fade <= 0.f) continue;
        const float s = r->blobShadowRadius * (1.f + height * 0.15f);
        const float y = groundY + 0.02f;
        // Shadows never win against the surface they lie on: each corner is
        // drawn a thousandth of its distance nearer the camera, along its
        // own line of sight, so it stays on the same pixel. (A polygon
        // offset did the same but cost a software rasterizer a setup
        // stage of its own, compiled again at every start.)
        auto v = [&](float dx, float dz, float u, float w) {
            const glm::vec3 p = cam.position + (glm::vec3(centre.x + dx, y, centre.z + dz) - cam.position) * 0.999f;
            return DynVertex{{p.x, p.y, p.z}, {0, 1, 0}, {u, w}, {1, 1, 1, fade}};
        };
        const DynVertex a = v(-s, -s, 0, 0), b = v(s, -s, 1, 0), c = v(s, s, 1, 1), d = v(-s, s, 0, 1);
        scratch_.insert(scratch_.end(), {a, b, c, a, c, d});
    }
    if (scratch_.empty()) return 0;
    Use(textured_);
    SetMaterialUniforms(glm::vec4(1.f), glm::vec2(1.f), glm::vec2(0.f), false);
    const int n = DrawDynamic(scratch_, nullptr, resources_.TextureFor(blob_));
    NoteDraw("blob shadows", blob_.get());
    return n;
}

int GlWorld::DrawParticles(const CameraView& cam) {
    RenderScene* scene = RenderScene::Find();
    // Camera-facing quads: the view's right and up axes in world space.
    const glm::mat4 inv = glm::inverse(cam.view);
    const glm::vec3 right = glm::normalize(glm::vec3(inv[0]));
    const glm::vec3 up = glm::normalize(glm::vec3(inv[1]));
    int calls = 0;
    // One batch per material; the default soft dot shared by all others.
    std::vector<const ParticleSystem*>& systems = systems_;
    systems.clear();
    for (const Ref<ParticleSystem>& ref : scene->particleSystems())
        if (ParticleSystem* p = ref.Get(); p && p->particleCount() > 0 && p->IsActiveAndEnabled())
            systems.push_back(p);
    std::stable_sort(systems.begin(), systems.end(),
                     [](const ParticleSystem* a, const ParticleSystem* b) { return a->material.get() < b->material.get(); });
    std::size_t i = 0;
    while (i < systems.size()) {
        const Material* mat = systems[i]->material.get();
        scratch_.clear();
        for (; i < systems.size() && systems[i]->material.get() == mat; ++i) {
            for (const Particle& p : systems[i]->particles()) {
                const float h = p.size * 0.5f;
                const glm::vec3 rx = right * h, uy = up * h;
                const glm::vec4 c = p.color;
                auto v = [&](const glm::vec3& q, float u, float w) {
                    return DynVertex{{q.x, q.y, q.z}, {0, 1, 0}, {u, w}, {c.r, c.g, c.b, c.a}};
                };
                const DynVertex a = v(p.position - rx - uy, 0, 0), b = v(p.position + rx - uy, 1, 0),
                                cc = v(p.position + rx + uy, 1, 1), d = v(p.position - rx + uy, 0, 1);
                scratch_.insert(scratch_.end(), {a, b, cc, a, cc, d});
            }
        }
        Use(textured_);
        if (mat) SetMaterialUniforms(mat->color, mat->mainTextureScale, mat->WrappedTextureOffset(), false);
        else SetMaterialUniforms(glm::vec4(1.f), glm::vec2(1.f), glm::vec2(0.f), false);
        const std::shared_ptr<const Texture>& texture = mat && mat->mainTexture ? mat->mainTexture : dot_;
        calls += DrawDynamic(scratch_, nullptr, resources_.TextureFor(texture));
        NoteDraw("particles", texture.get());
    }
    return calls;
}

}  // namespace platform::desktop
