#pragma once
// Texture: RGBA8 pixels built procedurally. Rows go bottom-up (row 0 is
// v = 0), as a GL upload expects. Data only; a renderer uploads it once per
// id() and again whenever revision() changes.
//
// Builders that say "tiling" wrap seamlessly: the right edge continues into
// the left and the top into the bottom, so a scrolled offset shows no seam.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
    static Color32 From(const glm::vec4& c);  // components 0..1, clamped
    glm::vec4 ToVec4() const;
};

static_assert(sizeof(Color32) == 4, "pixels are uploaded as packed RGBA8");

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Linear, Nearest };

class Texture {
public:
    // A bad size (<= 0 or above 8192) is logged and becomes 1 × 1.
    Texture(int width, int height, const glm::vec4& fill = glm::vec4(1.0f));
    Texture(const Texture& other);  // a copy is a new texture with its own id
    Texture& operator=(const Texture&) = delete;

    std::string name;
    TextureWrap wrap = TextureWrap::Repeat;
    TextureFilter filter = TextureFilter::Linear;
    bool mipmaps = true;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<Color32>& pixels() const { return pixels_; }
    const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(pixels_.data()); }
    // Coordinates wrap (or clamp, after the texture's wrap mode).
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    void SetPixel(int x, int y, const glm::vec4& c) { SetPixel(x, y, Color32::From(c)); }
    // Bilinear sample at uv (wrapping per the texture's mode), components 0..1.
    glm::vec4 Sample(const glm::vec2& uv) const;

    // Every pixel at full alpha: drawn over anything, it hides it. Worked
    // out again only after a change.
    bool Opaque() const;

    std::uint64_t id() const { return id_; }
    std::uint64_t revision() const { return revision_; }
    // Changes with every SetPixel; a renderer re-uploads when it differs.
    void MarkChanged() { ++revision_; }  // after any other change (wrap, filter...)

    // ---- Builders ----------------------------------------------------------
    static std::shared_ptr<Texture> Solid(const glm::vec4& color, int width = 4, int height = 4);
    // Tiling value noise between two colours: `cells` lattice cells across,
    // `octaves` layers each of twice the frequency and half the weight.
    static std::shared_ptr<Texture> ValueNoise(int width, int height, int cells, const glm::vec4& a,
                                               const glm::vec4& b, int octaves = 3, std::uint32_t seed = 1);
    // Tiling stripes: `count` stripes of colour a and b along x (vertical
    // stripes) or along y; softness 0 (hard) .. 1 (sine-smooth). Tiles when
    // count is even.
    static std::shared_ptr<Texture> Stripes(int width, int height, int count, const glm::vec4& a, const glm::vec4& b,
                                            bool vertical = true, float softness = 0.0f);
    // Checker of cellsX × cellsY squares, a at the bottom-left; tiles when
    // both counts are even.
    static std::shared_ptr<Texture> Checker(int width, int height, int cellsX, int cellsY, const glm::vec4& a,
                                            const glm::vec4& b);
    // Bottom (row 0) colour to top colour.
    static std::shared_ptr<Texture> VerticalGradient(int width, int height, const glm::vec4& bottom,
                                                     const glm::vec4& top);
    static std::shared_ptr<Texture> HorizontalGradient(int width, int height, const glm::vec4& left,
                                                       const glm::vec4& right);
    // Centre colour to edge colour (at the inscribed circle and beyond): a
    // soft blob for shadows and particles. Clamped.
    static std::shared_ptr<Texture> RadialGradient(int size, const glm::vec4& centre, const glm::vec4& edge);
    // Multiplies every pixel by the colour (e.g. noise tinted afterwards).
    void Tint(const glm::vec4& color);

private:
    int width_, height_;
    std::vector<Color32> pixels_;
    std::uint64_t id_;
    std::uint64_t revision_ = 1;
    mutable std::uint64_t opaqueRevision_ = 0;  // the revision opaque_ was worked out for
    mutable bool opaque_ = false;
};

}  // namespace platform
