/*
 * Turns meshes and textures held in ordinary memory into OpenGL objects and hands out their
 * handles, keyed by asset id. A lookup compares the revision stored with the copy against the
 * asset's own, and on a mismatch sends the whole asset again into the same GL objects, so handles
 * survive an edit. Entries refer to their assets weakly: the cache keeps none alive, and a sweep
 * deletes the GL objects of those that have expired. Construction, lookups, sweeps and destruction
 * issue GL calls, so the context that owns the objects must be current for them.
 */
#include "platform/backend/desktop/GlResources.h"

#include <algorithm>
#include <vector>

#include "platform/backend/desktop/GlCheck.h"
#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace platform::desktop {

namespace {
// One interleaved vertex of 12 floats, 48 bytes: position at byte 0, normal at 12, uv at 24,
// colour at 32. The attribute pointers in the mesh upload take their offsets and stride from this
// layout.
struct Vertex {
    float p[3], n[3], uv[2], c[4];
};
}  // namespace

GlResources::GlResources(bool mipmaps) : mipmaps_(mipmaps) {
    // White, sampled like most textures (linear, two levels or more): a
    // software rasterizer compiles a shader variant per distinct sampler
    // and texture state, so a state of its own would cost one more. One
    // copy repeats and one clamps, to match either kind of user.
    const std::uint8_t px[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    for (int i = 0; i < 2; ++i) {
        glGenTextures(1, &white_[i]);
        glBindTexture(GL_TEXTURE_2D, white_[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        // The 1 x 1 level ends the chain of a 2 x 2 image. With the last level stated as 1, the
        // texture is complete for the mipmapped filter below.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const GLint wrap = i == 0 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
}

GlResources::~GlResources() {
    for (auto& [id, e] : meshes_) {
        glDeleteVertexArrays(1, &e.gl.vao);
        glDeleteBuffers(1, &e.gl.vbo);
        glDeleteBuffers(1, &e.gl.ibo);
    }
    for (auto& [id, e] : textures_) glDeleteTextures(1, &e.id);
    glDeleteTextures(2, white_);
}

// Rebuilds the vertex and index buffers from scratch. Positions set the vertex count; shorter
// normal, uv or colour arrays are filled out with an up normal, a zero uv and white.
void GlResources::Upload(const Mesh& m, GlMesh& gl) {
    ++uploads_;
    std::vector<Vertex> v(m.positions.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        const glm::vec3 p = m.positions[i];
        const glm::vec3 n = i < m.normals.size() ? m.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < m.uvs.size() ? m.uvs[i] : glm::vec2(0);
        const glm::vec4 c = i < m.colors.size() ? m.colors[i] : glm::vec4(1);
        v[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
    }
    // Indices out of range would read past the vertex buffer: drop those triangles.
    std::vector<std::uint32_t> idx;
    idx.reserve(m.indices.size());
    // A trailing incomplete triangle is left out: with 7 indices t takes 0 and 3, and stops at 6
    // because 8 < 7 fails. Adding to t, rather than subtracting from the size, keeps an empty list
    // from wrapping round.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        if (m.indices[t] >= v.size() || m.indices[t + 1] >= v.size() || m.indices[t + 2] >= v.size()) continue;
        idx.insert(idx.end(), {m.indices[t], m.indices[t + 1], m.indices[t + 2]});
    }
    if (!gl.vao) {
        glGenVertexArrays(1, &gl.vao);
        glGenBuffers(1, &gl.vbo);
        glGenBuffers(1, &gl.ibo);
    }
    // Bound before the buffers, because a vertex array records the element buffer binding and the
    // attribute pointers made while it is bound.
    glBindVertexArray(gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, p)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, n)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, c)));
    // Unbound so that a later element buffer binding cannot replace the one recorded here. A
    // caller must therefore bind its vertex array after asking for a mesh, as DrawItem does.
    glBindVertexArray(0);
    // Counts the indices kept, not those in the mesh; it is 0 when no triangle was valid, and
    // DrawItem then skips the draw.
    gl.indexCount = static_cast<GLsizei>(idx.size());
    CheckGl("a mesh upload");
}

// The log's state is read once, here: a null total makes the destructor do nothing, even if debug
// lines are switched on meanwhile.
GlResources::UploadTimer::UploadTimer(double& total) : total_(Log::debug() ? &total : nullptr) {
    if (total_) start_ = std::chrono::steady_clock::now();
}

GlResources::UploadTimer::~UploadTimer() {
    if (total_)
        *total_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
}

// The returned pointer stays good while other meshes are added, since an unordered_map does not
// move its elements, but only until Sweep erases the entry.
const GlMesh* GlResources::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh) return nullptr;
    MeshEntry& e = meshes_[mesh->id()];
    // A new entry starts at revision 0, so the missing vertex array is what forces the first
    // upload of a mesh whose own revision is 0.
    if (e.revision != mesh->revision() || !e.gl.vao) {
        e.asset = mesh;
        e.revision = mesh->revision();
        const UploadTimer timer(uploadMs_);
        Upload(*mesh, e.gl);
    }
    return &e.gl;
}

namespace {
// The next smaller level of an RGBA8 image: each pixel the mean of the (up
// to) 2 x 2 pixels above it, an odd last row or column folded into the one
// before, as a box filter does.
std::vector<std::uint8_t> HalfLevel(const std::uint8_t* src, int w, int h, int& nw, int& nh) {
    nw = std::max(1, w / 2);
    nh = std::max(1, h / 2);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(nw) * nh * 4);
    for (int y = 0; y < nh; ++y) {
        // The clamp matters when a side is 1 pixel: with h = 1 both y0 and y1 are 0, so that row
        // counts twice and the divisor stays 4.
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < nw; ++x) {
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            for (int c = 0; c < 4; ++c) {
                const auto at = [&](int px, int py) { return src[(static_cast<std::size_t>(py) * w + px) * 4 + c]; };
                const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                // Adding 2 rounds to nearest: a sum of 6 gives 8 / 4 = 2, a sum of 5 gives 7 / 4 =
                // 1. The largest sum, 1020, gives 255, so the cast cannot overflow.
                out[(static_cast<std::size_t>(y) * nw + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}
}  // namespace

bool GlResources::OneColourBorder(const Texture& t) {
    const std::vector<Color32>& px = t.pixels();
    const int w = t.width(), h = t.height();
    // A pixel array that doesn't match the stated size can't be walked by row and column, so it
    // counts as no uniform border and the texture keeps its own wrap mode.
    if (px.size() != static_cast<std::size_t>(w) * h || px.empty()) return false;
    const Color32 c = px[0];
    for (int x = 0; x < w; ++x)
        if (!(px[x] == c) || !(px[static_cast<std::size_t>(h - 1) * w + x] == c)) return false;
    for (int y = 0; y < h; ++y)
        if (!(px[static_cast<std::size_t>(y) * w] == c) || !(px[static_cast<std::size_t>(y) * w + w - 1] == c)) return false;
    return true;
}

// Fills an existing texture name and sets all its sampling state again, since wrap, filter or
// mipmaps may differ from the last revision. The texture is left bound on the active unit.
void GlResources::Upload(const Texture& t, GLuint id, TextureWrap alike) {
    ++uploads_;
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.data());
    // A texture whose outermost texels are all one colour (a soft blob, an
    // icon on transparency) samples the same either way: it takes its
    // user's usual mode, so that it shares that user's shader variants.
    const TextureWrap mode = OneColourBorder(t) ? alike : t.wrap;
    const GLint wrap = mode == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const bool linear = t.filter == TextureFilter::Linear;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    if (t.mipmaps && mipmaps_) {
        // The smaller levels are made here rather than by glGenerateMipmap:
        // a software rasterizer generates them by drawing, and compiles a
        // shader for that on the first frame.
        int w = t.width(), h = t.height(), level = 0;
        std::vector<std::uint8_t> px;
        const std::uint8_t* src = t.data();
        // An 8 x 2 image gives 4 x 1, 2 x 1 and 1 x 1 as levels 1 to 3. A 1 x 1 image skips the
        // loop and keeps level 0 alone.
        while (w > 1 || h > 1) {
            int nw = 0, nh = 0;
            // src may point into px itself: HalfLevel finishes reading it and returns a new vector
            // before the assignment releases the old one.
            px = HalfLevel(src, w, h, nw, nh);
            glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
            src = px.data();
            w = nw;
            h = nh;
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST);
    } else {
        // Without this, the default range would expect further levels. It also shuts out smaller
        // levels left by an earlier revision that had mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    }
    CheckGl("a texture upload");
}

// The wrap hint counts only when an upload happens: for a texture with a one-colour border, the
// user that triggers the upload settles the mode for later users until the revision changes.
GLuint GlResources::TextureFor(const std::shared_ptr<const Texture>& texture, TextureWrap alike) {
    if (!texture) return white(alike);
    TextureEntry& e = textures_[texture->id()];
    if (!e.id) glGenTextures(1, &e.id);
    if (e.revision != texture->revision()) {
        e.asset = texture;
        e.revision = texture->revision();
        const UploadTimer timer(uploadMs_);
        Upload(*texture, e.id, alike);
    }
    return e.id;
}

// Drops entries whose last outside owner has gone. Handles and GlMesh pointers obtained earlier
// for those assets are invalid afterwards.
void GlResources::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.asset.expired()) {
            glDeleteVertexArrays(1, &it->second.gl.vao);
            glDeleteBuffers(1, &it->second.gl.vbo);
            glDeleteBuffers(1, &it->second.gl.ibo);
            // erase returns the next entry, so the iterator advances by hand only when nothing was
            // removed.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.asset.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::desktop
