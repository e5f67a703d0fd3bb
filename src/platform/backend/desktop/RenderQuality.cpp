#include "platform/backend/desktop/RenderQuality.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {

bool FillRate::valid() const { return std::isfinite(msPerMegapixel) && msPerMegapixel > 0 && msPerMegapixel < 1000; }

float RenderQualityChoice::Clamp(float requested) {
    if (!(requested > 0.f)) return 0.f;  // also NaN
    return std::clamp(requested, kMin / 2, 1.f);
}

RenderQuality RenderQualityChoice::Choose(const RenderFacts& f) {
    RenderQuality q;
    const int maxSamples = std::max(1, f.maxSamples);
    const float asked = Clamp(f.requestedScale);
    if (f.antialiasing) {
        // On a GPU, multisampling. A software rasterizer pays for every
        // sample of its targets in memory and for the multisampled shader
        // variants at the first frame, so there the world is drawn at half
        // size without samples and its edges smoothed by a pass at that
        // size before it is scaled up. On llvmpipe at 1280 x 800 that frame
        // took 0.9-1.05 times the one with 4 samples at half size, with
        // 7.5 MiB less peak memory and two thirds of the warm first frame;
        // 2 samples saved nothing measurable, and the same pass run at each
        // window pixel took 1.4 times the frame (at full size 1.9 times).
        q.scale = asked > 0.f ? asked : (f.software ? kMin : 1.f);
        const int wanted = f.requestedSamples > 0 ? f.requestedSamples : (f.software ? 1 : kGpuSamples);
        q.samples = std::min(wanted, maxSamples);
        // Where there are no samples (none asked, or none offered), the pass.
        q.edgeSmoothing = q.samples < 2;
    } else {
        // Straight into the window at full size is the cheapest picture
        // (an offscreen world costs a window-sized pass to paint); a fill
        // rate far too slow lowers the scale, with the area.
        q.scale = 1.f;
        if (f.software) {
            const double frameMs = kFramePasses * f.fillMsPerMegapixel * f.megapixels;
            if (frameMs > kSlowFrameMs) {
                const auto fit = static_cast<float>(std::sqrt(kSlowFrameMs / frameMs));
                q.scale = std::max(kMin, std::floor(fit / kStep) * kStep);
            }
        }
        if (asked > 0.f) q.scale = asked;
    }
    if (q.samples < 2) q.samples = 1;
    return q;
}

}  // namespace platform::desktop
