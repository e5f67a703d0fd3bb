/*
 * Maps raw 32-bit outputs of a Mersenne Twister to bounded integers and floats. The free functions
 * advance whichever generator they are given; Random's methods share one generator, created on
 * first use with a fixed seed, and one pin flag. Integer draws may take more than one output, so
 * results after a seed depend on the exact order of calls.
 */
#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
std::mt19937& Gen() {
    static std::mt19937 g(5489u);
    return g;
}

constexpr std::uint32_t kFloatSteps = 1u << 24;  // a float's mantissa: every step is exact
constexpr float kStep = 1.0f / static_cast<float>(kFloatSteps);

std::uint32_t Draw32(std::mt19937& g) { return static_cast<std::uint32_t>(g()); }

// a + (b - a) * t, kept inside [a, b] where rounding would step past an end.
float Lerp(float a, float b, float t) {
    const float v = a + (b - a) * t;
    return std::clamp(v, a, b);
}
}  // namespace

std::uint32_t UniformBelow(std::mt19937& g, std::uint32_t n) {
    if (n == 0) return 0;
    std::uint64_t m = static_cast<std::uint64_t>(Draw32(g)) * n;
    auto low = static_cast<std::uint32_t>(m);
    // The threshold is below n, so a low half of n or more is accepted without the division. For n
    // = 3 the threshold is 1: just low == 0 is redrawn.
    if (low < n) {
        // 2^32 mod n of the low halves would favour some results: draw again there.
        const std::uint32_t threshold = (0u - n) % n;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(Draw32(g)) * n;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

int UniformInt(std::mt19937& g, int lo, int hi) {
    if (hi <= lo) return lo;
    // Held in 64 bits: the full int range spans 2^32, too big for UniformBelow, so a raw draw
    // covers it.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    const std::uint32_t offset = span > UINT32_MAX ? Draw32(g) : UniformBelow(g, static_cast<std::uint32_t>(span));
    return static_cast<int>(static_cast<std::int64_t>(lo) + offset);
}

float UniformFloat(std::mt19937& g, float a, float b) {
    if (!(a < b)) return a;
    const float t = static_cast<float>(Draw32(g) >> 8) * kStep;
    const float v = Lerp(a, b, t);
    // Rounding can land on b although t < 1; the next float towards a keeps b excluded.
    return v < b ? v : std::nextafter(b, a);
}

float UniformFloatClosed(std::mt19937& g, float a, float b) {
    if (!(a < b)) return a;
    const float t = static_cast<float>(UniformBelow(g, kFloatSteps + 1)) * kStep;
    return Lerp(a, b, t);
}

void Random::Seed(std::uint32_t seed) { Gen().seed(seed); }

namespace {
bool gPinned = false;
}

void Random::SetPinnedToMiddle(bool pinned) { gPinned = pinned; }
bool Random::pinnedToMiddle() { return gPinned; }

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    if (gPinned) return min + (max - min) * 0.5f;
    return UniformFloatClosed(Gen(), min, max);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Draws even while pinned; max - 1 cannot overflow because max > min here.
    return UniformInt(Gen(), min, max - 1);
}

std::mt19937& Random::generator() { return Gen(); }

}  // namespace platform
