#include "platform/backend/desktop/GlGui.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/desktop/GlCheck.h"
#include "platform/backend/desktop/GlResources.h"
#include "platform/render/Texture.h"
#include "platform/ui/Font.h"

namespace platform::desktop {

namespace {

const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aAtlas;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vAtlas;
void main() {
    vUv = aUv;
    vColor = aColor;
    vAtlas = aAtlas;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// One fetch a pixel: glyphs and solid colours read coverage from the
// atlas's red channel (solid colours from its white rows), images sample
// RGBA. A second fetch at every pixel of a panel cost a software
// rasterizer about as much as the panel itself.
const char* kFragment = R"(
in highp vec2 vUv;
in vec4 vColor;
in float vAtlas;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    fragColor = vAtlas > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : t * vColor;
}
)";

// The offscreen world over the window: opaque, one fetch.
const char* kImageFragment = R"(
in highp vec2 vUv;
in vec4 vColor;
in float vAtlas;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uTex, vUv).rgb, 1.0);
}
)";

// The offscreen world with its stair-stepped edges smoothed as it is
// painted: a world drawn without multisampling (whose targets and shader
// variants a software rasterizer pays for in memory and at the first
// frame) still shows soft edges. At each pixel, four fetches half a texel
// off the centre (each the mean of the four texels around that corner)
// tell the local contrast and the edge's direction; where the contrast is
// high the pixel becomes a mean of fetches along the edge, the wider mean
// only where it stays within the neighbourhood's range (else it reached
// across into another surface). Low contrast (flat colour, fine texture)
// keeps the centre fetch as it is, and a block of pixels that all keep it
// skips the rest: on llvmpipe a threshold of 1/6 of the brightness
// instead of 1/8 took a finely textured view from 1.3 to 1.07 times the
// frame with 4 samples.
const char* kSmoothedImageFragment = R"(
in highp vec2 vUv;
in vec4 vColor;
in float vAtlas;
uniform sampler2D uTex;
uniform highp vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 m = texture(uTex, vUv).rgb;
    float lnw = Luma(texture(uTex, vUv + vec2(-0.5, 0.5) * uTexel).rgb);
    float lne = Luma(texture(uTex, vUv + vec2(0.5, 0.5) * uTexel).rgb);
    float lsw = Luma(texture(uTex, vUv + vec2(-0.5, -0.5) * uTexel).rgb);
    float lse = Luma(texture(uTex, vUv + vec2(0.5, -0.5) * uTexel).rgb);
    float lm = Luma(m);
    float lo = min(lm, min(min(lnw, lne), min(lsw, lse)));
    float hi = max(lm, max(max(lnw, lne), max(lsw, lse)));
    if (hi - lo < max(0.0625, hi * 0.1667)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    // Perpendicular to the corners' gradient: along the edge.
    vec2 along = vec2((lsw + lse) - (lnw + lne), (lne + lse) - (lnw + lsw));
    // The shorter component sets the reach: a near-straight edge's steps
    // are long, so the mean reaches further along it (up to 4 texels).
    float damp = max((lnw + lne + lsw + lse) * 0.03125, 0.0078125);
    along = clamp(along / (min(abs(along.x), abs(along.y)) + damp), -4.0, 4.0) * uTexel;
    vec3 nearMean = 0.5 * (texture(uTex, vUv - along * 0.1667).rgb + texture(uTex, vUv + along * 0.1667).rgb);
    vec3 wideMean = 0.5 * nearMean +
                    0.25 * (texture(uTex, vUv - along * 0.5).rgb + texture(uTex, vUv + along * 0.5).rgb);
    float lw = Luma(wideMean);
    vec3 smoothed = (lw < lo || lw > hi) ? nearMean : wideMean;
    fragColor = vec4(smoothed, 1.0);
}
)";

constexpr float kPi = 3.14159265358979f;

// The atlas texture holds the glyph atlas and, below it, a gap of empty
// rows (so no glyph's filtering reaches further) and rows of full
// coverage that solid colours read. It is as tall as the glyph atlas is
// now, so coordinates into it follow that height.
constexpr int kGapRows = 2, kWhiteRows = 2;
int AtlasRows(int glyphRows) { return glyphRows + kGapRows + kWhiteRows; }
// The middle of the last white row's first texel.
constexpr float kWhiteU = 0.5f / GlyphAtlas::kWidth;

}  // namespace

GlGui::GlGui(GlResources& resources, bool gles) : resources_(resources), gles_(gles) {}

// Built at the first list to draw: a scene without interface never pays
// for the program's compile at start-up.
bool GlGui::EnsureBuilt() {
    if (program_.id()) return true;
    if (failed_) return false;
    if (!program_.Build("interface", kVertex, kFragment, gles_, resources_.programCache())) {
        failed_ = true;
        return false;
    }
    uScreen_ = program_.Uniform("uScreen");
    uTex_ = program_.Uniform("uTex");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, atlas)));
    glBindVertexArray(0);
    glGenTextures(1, &atlasTex_);
    glBindTexture(GL_TEXTURE_2D, atlasTex_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

GlGui::~GlGui() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (atlasTex_) glDeleteTextures(1, &atlasTex_);
}

void GlGui::UploadAtlas() {
    const GlyphAtlas& a = GlyphAtlas::Instance();
    if (a.version() == atlasVersion_) return;
    atlasVersion_ = a.version();
    glBindTexture(GL_TEXTURE_2D, atlasTex_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (a.height() != atlasGlyphRows_) {
        // The glyph atlas grew (or started over smaller): new storage of its
        // height, the gap and the white rows, all sent at once. Nothing else
        // keeps a copy of those rows.
        const int rows = AtlasRows(a.height());
        std::vector<std::uint8_t> all(static_cast<std::size_t>(a.width()) * static_cast<std::size_t>(rows), 0);
        std::copy(a.pixels().begin(), a.pixels().end(), all.begin());
        std::fill(all.end() - static_cast<std::ptrdiff_t>(a.width()) * kWhiteRows, all.end(), 255);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, a.width(), rows, 0, GL_RED, GL_UNSIGNED_BYTE, all.data());
        atlasGlyphRows_ = a.height();
    } else {
        // Into the top of the texture: the gap and white rows stay.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, a.width(), a.height(), GL_RED, GL_UNSIGNED_BYTE, a.pixels().data());
    }
    whiteV_ = (static_cast<float>(AtlasRows(atlasGlyphRows_)) - 0.5f) / static_cast<float>(AtlasRows(atlasGlyphRows_));
    CheckGl("the glyph atlas upload");
}

void GlGui::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const glm::vec4& c,
                 float atlas) {
    const Vertex tl{x0, y0, u0, v0, c.r, c.g, c.b, c.a, atlas};
    const Vertex tr{x1, y0, u1, v0, c.r, c.g, c.b, c.a, atlas};
    const Vertex bl{x0, y1, u0, v1, c.r, c.g, c.b, c.a, atlas};
    const Vertex br{x1, y1, u1, v1, c.r, c.g, c.b, c.a, atlas};
    vertices_.insert(vertices_.end(), {tl, tr, br, tl, br, bl});
}

void GlGui::Rect(const DrawCommand& c) {
    const platform::Rect r = c.FilledRect();
    if (!c.texture) {
        Quad(r.x, r.y, r.xMax(), r.yMax(), kWhiteU, whiteV_, kWhiteU, whiteV_, c.color, 1.f);
        return;
    }
    // Texture rows run bottom-up: the rectangle's top shows v = 1.
    const float u0 = c.rect.width > 0 ? (r.x - c.rect.x) / c.rect.width : 0.f;
    const float u1 = c.rect.width > 0 ? (r.xMax() - c.rect.x) / c.rect.width : 1.f;
    Quad(r.x, r.y, r.xMax(), r.yMax(), u0, 1.f, u1, 0.f, c.color, 0.f);
}

void GlGui::Radial(const DrawCommand& c) {
    const float amount = std::clamp(c.fillAmount, 0.f, 1.f);
    if (amount <= 0.f) return;
    const glm::vec2 centre = c.rect.center();
    const float hw = c.rect.width * 0.5f, hh = c.rect.height * 0.5f;
    // Screen angles with y down: bottom, right, top, left as origins.
    static const float kStart[4] = {kPi / 2, 0.f, -kPi / 2, kPi};
    const float start = kStart[std::clamp(c.fillOrigin, 0, 3)];
    // With y down a growing angle turns clockwise on screen.
    const float dir = c.fillClockwise ? 1.f : -1.f;
    const int steps = std::max(4, static_cast<int>(std::ceil(96 * amount)));
    auto edge = [&](float a) {
        // From the centre to the rectangle's border along angle a.
        const float dx = std::cos(a), dy = std::sin(a);
        const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        return glm::vec2(centre.x + dx * t, centre.y + dy * t);
    };
    const bool solid = !c.texture;
    auto vert = [&](glm::vec2 p) {
        if (solid) return Vertex{p.x, p.y, kWhiteU, whiteV_, c.color.r, c.color.g, c.color.b, c.color.a, 1.f};
        const float u = c.rect.width > 0 ? (p.x - c.rect.x) / c.rect.width : 0.f;
        const float v = c.rect.height > 0 ? 1.f - (p.y - c.rect.y) / c.rect.height : 0.f;
        return Vertex{p.x, p.y, u, v, c.color.r, c.color.g, c.color.b, c.color.a, 0.f};
    };
    const Vertex mid = vert(centre);
    glm::vec2 prev = edge(start);
    for (int i = 1; i <= steps; ++i) {
        const glm::vec2 next = edge(start + dir * 2.f * kPi * amount * static_cast<float>(i) / steps);
        vertices_.insert(vertices_.end(), {mid, vert(prev), vert(next)});
        prev = next;
    }
}

void GlGui::Text(const DrawCommand& c) {
    if (!c.layout) return;
    const float invU = 1.f / GlyphAtlas::kWidth, invV = 1.f / static_cast<float>(AtlasRows(atlasGlyphRows_));
    for (const GlyphQuad& g : c.layout->glyphs) {
        if (g.atlas.width <= 0 || g.atlas.height <= 0) continue;  // spaces, or no font
        Quad(g.screen.x, g.screen.y, g.screen.xMax(), g.screen.yMax(), g.atlas.x * invU, g.atlas.y * invV,
             g.atlas.xMax() * invU, g.atlas.yMax() * invV, c.color, 1.f);
    }
}

void GlGui::Flush(int& calls) {
    if (vertices_.empty()) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, boundTexture_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++calls;
    vertices_.clear();
}

void GlGui::Begin(int w, int h) {
    UploadAtlas();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    glUniform2f(uScreen_, static_cast<float>(w), static_cast<float>(h));
    glUniform1i(uTex_, 0);
    glBindVertexArray(vao_);
}

void GlGui::End() {
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

bool GlGui::Opaque(const DrawCommand& c) {
    return c.kind == DrawCommand::Kind::Rect && c.fill == FillMethod::None && c.color.a >= 1.f &&
           (!c.texture || c.texture->Opaque());
}

namespace {

// Where a command can change pixels: its rectangle, and for text every
// glyph (a long word may reach past it).
platform::Rect Reach(const DrawCommand& c) {
    platform::Rect r = c.rect;
    if (c.kind != DrawCommand::Kind::Text || !c.layout) return r;
    float x0 = r.x, y0 = r.y, x1 = r.xMax(), y1 = r.yMax();
    for (const GlyphQuad& g : c.layout->glyphs) {
        x0 = std::min(x0, g.screen.x);
        y0 = std::min(y0, g.screen.y);
        x1 = std::max(x1, g.screen.xMax());
        y1 = std::max(y1, g.screen.yMax());
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const platform::Rect& a, const platform::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// A long list is drawn in order past this many blended commands: the
// check for each opaque one stays short.
constexpr std::size_t kMaxLater = 64;

// The part of the window a rectangle covers, in pixels.
float AreaOnScreen(const platform::Rect& r, int w, int h) {
    const float x = std::max(0.f, std::min(r.xMax(), float(w)) - std::max(r.x, 0.f));
    const float y = std::max(0.f, std::min(r.yMax(), float(h)) - std::max(r.y, 0.f));
    return x * y;
}

// The unblended pass costs a draw call of its own (about 0.05 ms on
// llvmpipe, the fill of some 20,000 pixels): worth it only for opaque
// rectangles that cover this much of the window together (the menu's panel
// a third, the splash's backdrop all of it, a lone small button not).
bool WorthAPass(float area, int w, int h) { return area * 32.f >= float(w) * float(h); }

}  // namespace

void GlGui::Add(const DrawCommand& c, int& calls) {
    // Text and solid colours read the atlas: they share a batch.
    const GLuint tex = c.kind == DrawCommand::Kind::Text || !c.texture
                           ? atlasTex_
                           : resources_.TextureFor(c.texture, TextureWrap::Clamp);
    if (tex != boundTexture_) {
        Flush(calls);
        boundTexture_ = tex;
    }
    if (c.kind == DrawCommand::Kind::Text) Text(c);
    else if (c.fill == FillMethod::Radial360) Radial(c);
    else Rect(c);
}

int GlGui::Draw(const DrawList& list, int w, int h) {
    if (list.empty() || w <= 0 || h <= 0 || !EnsureBuilt()) return 0;
    // An opaque command may go before the blended ones drawn before it
    // when it overlaps none of them: the same pixels come out.
    early_.assign(list.size(), false);
    later_.clear();
    float earlyArea = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DrawCommand& c = list[i];
        if (c.color.a <= 0.f) continue;
        const platform::Rect reach = Reach(c);
        if (later_.size() <= kMaxLater && Opaque(c) &&
            std::none_of(later_.begin(), later_.end(), [&](const platform::Rect& r) { return Overlap(r, reach); })) {
            early_[i] = true;
            earlyArea += AreaOnScreen(c.rect, w, h);
        } else {
            later_.push_back(reach);
        }
    }
    const bool anyEarly = earlyArea > 0 && WorthAPass(earlyArea, w, h);
    if (!anyEarly) std::fill(early_.begin(), early_.end(), false);
    Begin(w, h);
    int calls = 0;
    boundTexture_ = atlasTex_;
    if (anyEarly) {
        glDisable(GL_BLEND);
        for (std::size_t i = 0; i < list.size(); ++i)
            if (early_[i]) Add(list[i], calls);
        Flush(calls);
        glEnable(GL_BLEND);
    }
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!early_[i] && list[i].color.a > 0.f) Add(list[i], calls);
    Flush(calls);
    End();
    return calls;
}

int GlGui::DrawImage(GLuint texture, int w, int h) { return PaintImage(texture, w, h, nullptr); }

int GlGui::DrawImageSmoothed(GLuint texture, int textureWidth, int textureHeight, int w, int h) {
    if (textureWidth <= 0 || textureHeight <= 0) return 0;
    const glm::vec2 texel(1.f / static_cast<float>(textureWidth), 1.f / static_cast<float>(textureHeight));
    return PaintImage(texture, w, h, &texel);
}

bool GlGui::ImageProgram::Ready(const char* name, const char* fragment, bool gles, const GlProgramCache* cache) {
    if (!failed && !program.id()) {
        failed = !program.Build(name, kVertex, fragment, gles, cache);
        if (!failed) {
            uScreen = program.Uniform("uScreen");
            uTex = program.Uniform("uTex");
            uTexel = program.Uniform("uTexel");
        }
    }
    return !failed;
}

int GlGui::PaintImage(GLuint texture, int w, int h, const glm::vec2* texel) {
    if (!texture || w <= 0 || h <= 0 || !EnsureBuilt()) return 0;
    // Without the smoothing program the plain one paints it; without that,
    // the interface's own, as well.
    ImageProgram* used = nullptr;
    if (texel && smoothedImage_.Ready("window image, smoothed", kSmoothedImageFragment, gles_,
                                      resources_.programCache()))
        used = &smoothedImage_;
    else if (image_.Ready("window image", kImageFragment, gles_, resources_.programCache()))
        used = &image_;
    Begin(w, h);
    if (used) {
        glUseProgram(used->program.id());
        glUniform2f(used->uScreen, static_cast<float>(w), static_cast<float>(h));
        glUniform1i(used->uTex, 0);
        if (used == &smoothedImage_) glUniform2f(used->uTexel, texel->x, texel->y);
    }
    int calls = 0;
    boundTexture_ = texture;
    // Opaque: nothing under it is read back (a full window of blending
    // costs a software rasterizer more than the copy itself).
    glDisable(GL_BLEND);
    // Rows run bottom-up, as in any texture: the window's top shows v = 1.
    Quad(0.f, 0.f, static_cast<float>(w), static_cast<float>(h), 0.f, 1.f, 1.f, 0.f, glm::vec4(1.f), 0.f);
    Flush(calls);
    End();
    return calls;
}

}  // namespace platform::desktop
