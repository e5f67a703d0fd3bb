#include "platform/backend/desktop/FramePacer.h"

#include <thread>

namespace platform::desktop {

double FramePacer::Wait(int fps) {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / (fps > 0 ? fps : 60)));
    auto now = Clock::now();
    if (now < next_) {
        std::this_thread::sleep_until(next_);
        now = Clock::now();
    }
    // Keep a steady cadence while on time; restart it after a late frame.
    next_ = (now - next_ > period) ? now + period : next_ + period;
    const double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return dt;
}

}  // namespace platform::desktop
