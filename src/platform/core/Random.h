#pragma once
// One seedable generator for the whole game (tests seed it), and the uniform
// draws everything random is made of. The draws are this file's own rather
// than std::uniform_*_distribution, whose output the C++ standard leaves to
// each library: with these a seed gives the same numbers with libstdc++ and
// libc++, on every CPU.
#include <cstdint>
#include <random>

namespace platform {

// Uniform integer in [0, n); n == 0 gives 0. Unbiased (rejection on the
// 32x32-bit product's low half, so it rarely draws twice).
std::uint32_t UniformBelow(std::mt19937& g, std::uint32_t n);
// Uniform integer in [lo, hi], both ends included (hi < lo gives lo).
int UniformInt(std::mt19937& g, int lo, int hi);
// Uniform in [a, b): one of 2^24 equally spaced values (a >= b gives a).
float UniformFloat(std::mt19937& g, float a, float b);
// Uniform in [a, b], both ends included: one of 2^24 + 1 equally spaced values.
float UniformFloatClosed(std::mt19937& g, float a, float b);

class Random {
public:
    static void Seed(std::uint32_t seed);
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform integer in [min, max): max excluded (max <= min gives min).
    static int Range(int min, int max);
    // Uniform in [0, 1], both ends included.
    static float value() { return Range(0.0f, 1.0f); }
    static std::mt19937& generator();
    // While pinned, every float Range gives the middle of its range and
    // draws nothing: a test's way to take the randomness out of what it
    // measures. Not pinned at start.
    static void SetPinnedToMiddle(bool pinned);
    static bool pinnedToMiddle();
};

}  // namespace platform
