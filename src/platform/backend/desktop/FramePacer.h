#pragma once
// Starts frames 1/fps apart by sleeping out the rest of the period. A frame
// that ran late starts the next period from now (no catch-up burst).
#include <chrono>

namespace platform::desktop {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    // Sleeps until the next frame is due; returns the wall seconds since the
    // previous call (the first call: since construction).
    double Wait(int fps);

private:
    Clock::time_point last_ = Clock::now();
    Clock::time_point next_ = Clock::now();
};

}  // namespace platform::desktop
