/*
 * Builds and edits pixel images on the CPU. Each pattern builder passes a colour function to
 * Build, which calls it for every pixel and stores the result through SetPixel. Writes raise the
 * revision, which also tells Opaque when its cached answer is stale. Reads go through GetPixel,
 * which applies the wrap mode for Sample as well.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "platform/core/Log.h"

namespace platform {
namespace {
std::atomic<std::uint64_t> g_nextTextureId{1};
constexpr int kMaxSize = 8192;

// Remainder that is never negative for a positive n: with n = 8, -1 gives 7, where plain % would
// leave -1.
int Wrap(int i, int n) {
    const int r = i % n;
    return r < 0 ? r + n : r;
}

// Lattice value in [0, 1] at integer coordinates, repeating with the period.
float Lattice(int x, int y, int period, std::uint32_t seed) {
    // Wrapping the coordinates before hashing is what makes the pattern repeat: x = period hashes
    // like x = 0.
    std::uint32_t h = static_cast<std::uint32_t>(Wrap(x, period)) * 0x8da6b343u ^
                      static_cast<std::uint32_t>(Wrap(y, period)) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

// The slope is zero at both 0 and 1, so neighbouring cells join without a crease; t = 0.25 gives
// 0.15625.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

float Noise(float x, float y, int period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = Smooth(x - static_cast<float>(x0)), fy = Smooth(y - static_cast<float>(y0));
    const float a = Lattice(x0, y0, period, seed), b = Lattice(x0 + 1, y0, period, seed);
    const float c = Lattice(x0, y0 + 1, period, seed), d = Lattice(x0 + 1, y0 + 1, period, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

template <typename Fn>
std::shared_ptr<Texture> Build(int w, int h, Fn&& colorAt) {
    // The constructor may have fallen back to 1 x 1, so the loops and colorAt use the texture's
    // real size, which is never zero.
    auto t = std::make_shared<Texture>(w, h);
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x) t->SetPixel(x, y, colorAt(x, y, t->width(), t->height()));
    return t;
}
}  // namespace

Color32 Color32::From(const glm::vec4& c) {
    auto q = [](float v) {
        // Written as a negated test so that NaN lands here too and never reaches lround. A value
        // of 0.5 goes on to 127.5 and rounds to 128.
        if (!(v > 0)) return std::uint8_t{0};
        return static_cast<std::uint8_t>(std::lround(std::min(v, 1.0f) * 255.0f));
    };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

glm::vec4 Color32::ToVec4() const { return glm::vec4(r, g, b, a) / 255.0f; }

Texture::Texture(int width, int height, const glm::vec4& fill) : width_(width), height_(height), id_(g_nextTextureId++) {
    if (width_ <= 0 || height_ <= 0 || width_ > kMaxSize || height_ > kMaxSize) {
        Log::Write("texture size " + std::to_string(width) + " x " + std::to_string(height) + " is not usable, using 1 x 1");
        // Both sides are at least 1 from here on, which GetPixel needs for its remainder and its
        // clamp bounds.
        width_ = height_ = 1;
    }
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color32::From(fill));
}

// The revision and the cached opacity are left at their defaults of 1 and 0; as these differ, the
// copy's first Opaque call scans the pixels.
Texture::Texture(const Texture& o)
    : name(o.name),
      wrap(o.wrap),
      filter(o.filter),
      mipmaps(o.mipmaps),
      width_(o.width_),
      height_(o.height_),
      pixels_(o.pixels_),
      id_(g_nextTextureId++) {}

Color32 Texture::GetPixel(int x, int y) const {
    if (wrap == TextureWrap::Repeat) {
        x = Wrap(x, width_);
        y = Wrap(y, height_);
    } else {
        x = std::clamp(x, 0, width_ - 1);
        y = std::clamp(y, 0, height_ - 1);
    }
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

bool Texture::Opaque() const {
    if (opaqueRevision_ != revision_) {
        opaque_ = !pixels_.empty() && std::all_of(pixels_.begin(), pixels_.end(), [](Color32 p) { return p.a == 255; });
        opaqueRevision_ = revision_;
    }
    return opaque_;
}

void Texture::SetPixel(int x, int y, Color32 c) {
    // Writes outside the image are dropped rather than wrapped, unlike reads, and leave the
    // revision alone.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    ++revision_;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = c;
}

glm::vec4 Texture::Sample(const glm::vec2& uv) const {
    // Pixel centres lie at half-integers, hence the 0.5: at width 4, u = 0.5 gives fx = 1.5, an
    // even mix of pixels 1 and 2.
    const float fx = uv.x * static_cast<float>(width_) - 0.5f, fy = uv.y * static_cast<float>(height_) - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    const glm::vec4 a = GetPixel(x0, y0).ToVec4(), b = GetPixel(x0 + 1, y0).ToVec4();
    const glm::vec4 c = GetPixel(x0, y0 + 1).ToVec4(), d = GetPixel(x0 + 1, y0 + 1).ToVec4();
    return glm::mix(glm::mix(a, b, tx), glm::mix(c, d, tx), ty);
}

void Texture::Tint(const glm::vec4& color) {
    for (auto& p : pixels_) p = Color32::From(p.ToVec4() * color);
    // The loop writes pixels_ directly, past SetPixel's counting, so one bump here covers them
    // all.
    MarkChanged();
}

std::shared_ptr<Texture> Texture::Solid(const glm::vec4& color, int width, int height) {
    auto t = std::make_shared<Texture>(width, height, color);
    t->name = "solid";
    return t;
}

std::shared_ptr<Texture> Texture::ValueNoise(int width, int height, int cells, const glm::vec4& a, const glm::vec4& b,
                                             int octaves, std::uint32_t seed) {
    cells = std::max(cells, 1);
    octaves = std::clamp(octaves, 1, 8);
    auto t = Build(width, height, [&](int x, int y, int w, int h) {
        float sum = 0, weight = 0, amp = 1;
        int period = cells;
        // u and v span exactly one lattice period in each octave, so the edges keep matching as
        // the period doubles. With cells = 4 and three octaves the periods are 4, 8 and 16, the
        // weights 1, 0.5 and 0.25, and the sum is divided by 1.75 to stay within 0 to 1.
        for (int o = 0; o < octaves; ++o) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * static_cast<float>(period);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * static_cast<float>(period);
            sum += amp * Noise(u, v, period, seed + static_cast<std::uint32_t>(o));
            weight += amp;
            amp *= 0.5f;
            period *= 2;
        }
        return glm::mix(a, b, sum / weight);
    });
    t->name = "noise";
    return t;
}

std::shared_ptr<Texture> Texture::Stripes(int width, int height, int count, const glm::vec4& a, const glm::vec4& b,
                                          bool vertical, float softness) {
    count = std::max(count, 1);
    softness = std::clamp(softness, 0.0f, 1.0f);
    auto t = Build(width, height, [&](int x, int y, int w, int h) {
        const float along = vertical ? (static_cast<float>(x) + 0.5f) / static_cast<float>(w)
                                     : (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
        // One period per pair of stripes; a hard square wave blended with a sine.
        const float phase = along * static_cast<float>(count) * 0.5f;
        // With count = 4, phase runs from 0 to 2, two full sine waves: a on each positive half and
        // b on each negative half, so a, b, a, b.
        const float s = std::sin(phase * 2.0f * std::numbers::pi_v<float>);
        const float hard = s >= 0 ? 0.0f : 1.0f;
        const float soft = 0.5f - 0.5f * s;
        return glm::mix(a, b, hard + (soft - hard) * softness);
    });
    t->name = "stripes";
    return t;
}

std::shared_ptr<Texture> Texture::Checker(int width, int height, int cellsX, int cellsY, const glm::vec4& a,
                                          const glm::vec4& b) {
    cellsX = std::max(cellsX, 1);
    cellsY = std::max(cellsY, 1);
    auto t = Build(width, height, [&](int x, int y, int w, int h) {
        // Multiplying before dividing spreads an uneven split: 10 pixels in 3 cells come out 4, 3
        // and 3 wide.
        const int cx = x * cellsX / w, cy = y * cellsY / h;
        return ((cx + cy) % 2 == 0) ? a : b;
    });
    t->name = "checker";
    return t;
}

std::shared_ptr<Texture> Texture::VerticalGradient(int width, int height, const glm::vec4& bottom,
                                                   const glm::vec4& top) {
    auto t = Build(width, height, [&](int, int y, int, int h) {
        // Dividing by h - 1 puts the exact end colours on the first and last rows; a single row
        // gets the bottom colour.
        return glm::mix(bottom, top, h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0.0f);
    });
    t->name = "vertical gradient";
    t->wrap = TextureWrap::Clamp;
    return t;
}

std::shared_ptr<Texture> Texture::HorizontalGradient(int width, int height, const glm::vec4& left,
                                                     const glm::vec4& right) {
    auto t = Build(width, height, [&](int x, int, int w, int) {
        return glm::mix(left, right, w > 1 ? static_cast<float>(x) / static_cast<float>(w - 1) : 0.0f);
    });
    t->name = "horizontal gradient";
    // Under Repeat, a bilinear sample at the border would mix the left and right end colours.
    t->wrap = TextureWrap::Clamp;
    return t;
}

std::shared_ptr<Texture> Texture::RadialGradient(int size, const glm::vec4& centre, const glm::vec4& edge) {
    auto t = Build(size, size, [&](int x, int y, int w, int h) {
        const glm::vec2 p((static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2.0f - 1.0f,
                          (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2.0f - 1.0f);
        // Corner pixels can lie further than 1 from the centre (about 1.06 at size 4); without the
        // cap, mix would run past the edge colour.
        return glm::mix(centre, edge, std::min(glm::length(p), 1.0f));
    });
    t->name = "radial gradient";
    t->wrap = TextureWrap::Clamp;
    return t;
}

}  // namespace platform
