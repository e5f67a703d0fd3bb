#pragma once
// Chooses the scale at which the world is drawn (the interface always gets
// full resolution). On hardware GL the world is drawn at full size; on a
// software rasterizer, where every pixel is paid for on the CPU, the scale
// follows the measured frame time until the frame fits its budget. A scale
// asked for on the command line is kept as it is.
#include <vector>

namespace platform::desktop {

class RenderScale {
public:
    static constexpr float kMin = 0.5f;
    static constexpr float kStep = 0.125f;
    // Render work of a frame that leaves half of a 60 Hz frame to the rest.
    static constexpr double kBudgetMs = 8.0;
    // Beyond this, at the lowest scale, smooth edges are not affordable: a
    // 60 Hz frame would keep too little for the rest (and a slower machine
    // would miss frames). Multisampling at half size measured about 7 ms
    // here against 5 ms without.
    static constexpr double kSmoothEdgesMs = 12.0;
    // Frames measured at each scale (the first few of each are skipped:
    // shaders compile, uploads happen).
    static constexpr int kSkipFrames = 5;
    static constexpr int kMeasureFrames = 30;

    // requested: a scale in (0, 1] to keep, or 0 to choose; software: the
    // rasterizer draws on the CPU; start: where a software choice begins
    // (it only ever goes down from there).
    RenderScale(float requested, bool software, float start = 1.f);

    float scale() const { return scale_; }
    // Done measuring (or never needed to).
    bool settled() const { return settled_; }
    // The median frame time that led to the choice (0 before).
    double measuredMs() const { return measuredMs_; }
    // Settled at the lowest scale with frames still over the budget (what
    // else costs the renderer may then go).
    bool overBudget() const { return overBudget_; }
    // Measures again from start, as a fresh software choice.
    void Restart(float start);

    // One frame's render work in milliseconds; true when the scale changed
    // or was settled by this frame.
    bool AddFrame(double ms);

    // Clamps a requested scale to [kMin / 2, 1]; 0 and anything not a
    // number count as "choose".
    static float Clamp(float requested);

private:
    float scale_ = 1.f;
    bool settled_ = true;
    bool lowered_ = false;
    bool overBudget_ = false;
    double measuredMs_ = 0;
    int seen_ = 0;
    std::vector<double> samples_;
};

}  // namespace platform::desktop
