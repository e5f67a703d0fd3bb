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
    if (!f.software) {
        q.scale = asked > 0.f ? asked : 1.f;
        q.samples = f.antialiasing ? std::min(kGpuSamples, maxSamples) : 1;
    } else if (f.antialiasing) {
        // Multisampling costs a software rasterizer per sample of its
        // target, whatever their count: 4 samples at half size took about
        // 1.5 times the plain full-size frame on llvmpipe, 2 samples the
        // same, and 4 at full size over 3 times it. The picture at half
        // size with 4 samples, scaled up smoothly, has soft edges.
        q.scale = asked > 0.f ? asked : kMin;
        q.samples = std::min(4, maxSamples);
    } else {
        // Straight into the window at full size is the cheapest picture
        // (an offscreen world costs a window-sized pass to paint); a fill
        // rate far too slow lowers the scale, with the area.
        q.scale = 1.f;
        const double frameMs = kFramePasses * f.fillMsPerMegapixel * f.megapixels;
        if (frameMs > kSlowFrameMs) {
            const auto fit = static_cast<float>(std::sqrt(kSlowFrameMs / frameMs));
            q.scale = std::max(kMin, std::floor(fit / kStep) * kStep);
        }
        if (asked > 0.f) q.scale = asked;
    }
    if (q.samples < 2) q.samples = 1;
    return q;
}

}  // namespace platform::desktop
