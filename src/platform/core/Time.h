#pragma once
// Frame time of the running engine. Scaled values follow the time scale;
// at time scale 0 they stand still (delta 0).
#include <cstdint>

namespace platform {

class Time {
public:
    // Scaled seconds since the previous frame, capped at 1/3 s.
    static float deltaTime();
    // Wall seconds since the previous frame (not scaled, not capped).
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    // Scaled seconds since the engine started.
    static double time();
    // Wall seconds since the engine started.
    static double realtimeSinceStartup();
    // The physics step, seconds of scaled time.
    static constexpr float fixedDeltaTime = 0.02f;
    // Frames begun since the engine started (the first frame is 1).
    static std::uint64_t frameCount();

    static constexpr float kMaxDelta = 1.0f / 3.0f;
};

struct TimeState {
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    double time = 0;
    double realTime = 0;
    std::uint64_t frame = 0;
    double fixedAccumulator = 0;
};

}  // namespace platform
