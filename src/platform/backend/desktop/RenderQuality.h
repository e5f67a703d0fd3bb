#pragma once
// Chooses once, at start, how the world is drawn: its scale against the
// window (the interface always gets full resolution), its samples per
// pixel, or instead a pass that smooths its edges. The choice rests on
// stable facts only: the driver, the player's smooth-edges setting, a
// scale (or samples) asked for, and the rasterizer's fill rate, measured
// once on an idle frame and remembered with the driver's name. The frame times of the moment, which follow
// whatever else the machine is doing, play no part: the same build on the
// same machine shows the same picture from run to run.
#include <string>

namespace platform::desktop {

struct RenderQuality {
    float scale = 1.f;
    int samples = 1;
    // Stair-stepped edges smoothed as the world is painted over the window.
    bool edgeSmoothing = false;
    bool operator==(const RenderQuality&) const = default;
};

// A software rasterizer's measured fill rate, kept with the driver it was
// measured on.
struct FillRate {
    std::string driver;
    double msPerMegapixel = 0;  // one window-sized pass of one texture fetch; 0: unknown
    // A figure a measurement could give: a positive, finite time under a second.
    bool valid() const;
};

struct RenderFacts {
    bool software = false;       // the rasterizer draws on the CPU
    bool antialiasing = true;    // the player's setting
    int maxSamples = 4;          // the driver's limit for an offscreen target
    float requestedScale = 0.f;  // in (0, 1]; 0 chooses
    int requestedSamples = 0;    // samples per pixel with smooth edges; 0 chooses
    double megapixels = 1.024;   // the window's
    double fillMsPerMegapixel = 0;  // 0: unknown (taken as fast enough)
};

class RenderQualityChoice {
public:
    static constexpr float kMin = 0.5f;
    static constexpr float kStep = 0.125f;
    // Smooth edges on a GPU: 4 samples at full size.
    static constexpr int kGpuSamples = 4;
    // A software frame estimated over this at full size (under 30 Hz) is
    // drawn smaller. Set well above a 60 Hz frame's share: a fill rate
    // measured on a busy machine reads slow, and is kept.
    static constexpr double kSlowFrameMs = 33.0;
    // A frame of the world costs a software rasterizer about this many
    // window-sized one-fetch passes at full size (the match, measured
    // beside the fill rate on llvmpipe: 20 ms against 8 ms a pass).
    static constexpr double kFramePasses = 2.5;

    static RenderQuality Choose(const RenderFacts& facts);

    // Clamps a requested scale to [kMin / 2, 1]; 0 and anything not a
    // number count as "choose".
    static float Clamp(float requested);
};

}  // namespace platform::desktop
