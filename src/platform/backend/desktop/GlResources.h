#pragma once
// GPU copies of the engine's meshes and textures, made on first use and
// again only when an asset's revision() changes; dropped when the asset is
// gone (swept once per frame).
#include <epoxy/gl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/Texture.h"

namespace platform {
class Mesh;
}  // namespace platform

namespace platform::desktop {

class GlProgramCache;

struct GlMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

class GlResources {
public:
    // mipmaps false: textures are sampled from their full-size level only
    // (a fine repeated pattern such as a mesh of thin strings then shimmers in
    // the distance).
    explicit GlResources(bool mipmaps = true);
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    // Attribute slots of every mesh: position, normal, uv, colour.
    enum Attribute : GLuint { kPosition = 0, kNormal = 1, kUv = 2, kColor = 3 };

    const GlMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh);
    // alike: the wrap mode this user mostly draws with (the world repeats,
    // the interface clamps), given to textures that sample the same either
    // way, so that a software rasterizer compiles fewer shader variants.
    GLuint TextureFor(const std::shared_ptr<const Texture>& texture, TextureWrap alike = TextureWrap::Repeat);
    // White: "no texture" samples as white.
    GLuint white(TextureWrap alike = TextureWrap::Repeat) const { return white_[alike == TextureWrap::Repeat ? 0 : 1]; }
    // Frees the copies of assets nobody holds any more.
    void Sweep();

    // True when every texel on the texture's outer edge has one colour:
    // then clamping and repeating sample it alike.
    static bool OneColourBorder(const Texture& texture);

    // Where the programs drawing these resources keep their binaries
    // between runs; none: compiled every time.
    void SetProgramCache(const GlProgramCache* cache) { programCache_ = cache; }
    const GlProgramCache* programCache() const { return programCache_; }

    std::size_t meshCount() const { return meshes_.size(); }
    std::size_t textureCount() const { return textures_.size(); }
    // Uploads made since the start (tests check that nothing is re-sent each frame).
    std::uint64_t uploads() const { return uploads_; }
    // Their time in milliseconds, counted only while the log's debug lines are on.
    double uploadMs() const { return uploadMs_; }

private:
    struct MeshEntry {
        std::weak_ptr<const Mesh> asset;
        std::uint64_t revision = 0;
        GlMesh gl;
    };
    struct TextureEntry {
        std::weak_ptr<const Texture> asset;
        std::uint64_t revision = 0;
        GLuint id = 0;
    };
    void Upload(const Mesh& mesh, GlMesh& gl);
    void Upload(const Texture& texture, GLuint id, TextureWrap alike);

    std::unordered_map<std::uint64_t, MeshEntry> meshes_;
    std::unordered_map<std::uint64_t, TextureEntry> textures_;
    bool mipmaps_ = true;
    GLuint white_[2] = {0, 0};  // repeated, clamped
    std::uint64_t uploads_ = 0;
    double uploadMs_ = 0;
    const GlProgramCache* programCache_ = nullptr;
    // Adds its life's time to a total while debug lines are on.
    class UploadTimer {
    public:
        explicit UploadTimer(double& total);
        ~UploadTimer();
        UploadTimer(const UploadTimer&) = delete;
        UploadTimer& operator=(const UploadTimer&) = delete;

    private:
        double* total_;
        std::chrono::steady_clock::time_point start_;
    };
};

}  // namespace platform::desktop
