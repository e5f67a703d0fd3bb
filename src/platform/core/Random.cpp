#include "platform/core/Random.h"

namespace platform {
namespace {
std::mt19937& Gen() {
    static std::mt19937 g(5489u);
    return g;
}
}  // namespace

void Random::Seed(std::uint32_t seed) { Gen().seed(seed); }

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // 24 random bits over [0, 2^24] inclusive so that both ends can come out.
    std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
    const float t = static_cast<float>(d(Gen())) / static_cast<float>(1u << 24);
    const float v = min + (max - min) * t;
    return v < min ? min : (v > max ? max : v);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(Gen());
}

std::mt19937& Random::generator() { return Gen(); }

}  // namespace platform
