/*
 * Lowers the drawing scale of a software rasterizer until its frames fit the budget. AddFrame
 * works in batches: it skips the first frames, collects the rest, compares their median with the
 * budget, then settles or steps down and starts a new batch. The scale never rises until Restart.
 * A requested scale, or hardware rendering, starts out settled, so AddFrame ignores its frames.
 */
#include "platform/backend/desktop/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {

float RenderScale::Clamp(float requested) {
    if (!(requested > 0.f)) return 0.f;  // also NaN
    return std::clamp(requested, kMin / 2, 1.f);
}

RenderScale::RenderScale(float requested, bool software, float start) {
    const float r = Clamp(requested);
    if (r > 0.f) {
        scale_ = r;
    } else if (software) {
        scale_ = std::clamp(start, kMin, 1.f);
        settled_ = false;  // measure from there
    }
}

void RenderScale::Restart(float start) {
    scale_ = std::clamp(start, kMin, 1.f);
    settled_ = lowered_ = overBudget_ = false;
    measuredMs_ = 0;
    seen_ = 0;
    samples_.clear();
}

bool RenderScale::AddFrame(double ms) {
    if (settled_) return false;
    if (++seen_ <= kSkipFrames) return false;
    samples_.push_back(ms);
    if (static_cast<int>(samples_.size()) < kMeasureFrames) return false;
    // The median keeps a few stray slow frames from lowering the scale.
    std::nth_element(samples_.begin(), samples_.begin() + samples_.size() / 2, samples_.end());
    const double median = samples_[samples_.size() / 2];
    samples_.clear();
    seen_ = 0;
    measuredMs_ = median;
    if (median <= kBudgetMs || scale_ <= kMin) {
        settled_ = true;
        overBudget_ = median > kBudgetMs;
        return true;
    }
    if (!lowered_) {
        // Most of a software frame is per pixel: the cost follows the area.
        const float fit = scale_ * static_cast<float>(std::sqrt(kBudgetMs / median));
        // From scale 1 with a 16 ms median, fit is about 0.707, which rounds down to 0.625.
        const float stepped = std::floor(fit / kStep) * kStep;
        scale_ = std::clamp(stepped, kMin, scale_ - kStep);
        lowered_ = true;
        return true;
    }
    // Still over after the first guess: a step down at a time.
    scale_ = std::max(kMin, scale_ - kStep);
    return true;
}

}  // namespace platform::desktop
