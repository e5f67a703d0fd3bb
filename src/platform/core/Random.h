#pragma once
// One seedable generator for the whole game (tests seed it).
#include <cstdint>
#include <random>

namespace platform {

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
};

}  // namespace platform
