#include "platform/ui/DrawList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

Rect DrawCommand::FilledRect() const {
    if (fill != FillMethod::Horizontal) return rect;
    const float a = std::clamp(fillAmount, 0.f, 1.f);
    Rect r = rect;
    r.width = rect.width * a;
    if (fillOrigin == 1) r.x = rect.xMax() - r.width;
    return r;
}

bool DrawCommand::Covers(glm::vec2 p) const {
    if (!rect.Contains(p)) return false;
    const float a = std::clamp(fillAmount, 0.f, 1.f);
    switch (fill) {
        case FillMethod::None: return true;
        case FillMethod::Horizontal: return a > 0 && FilledRect().Contains(p);
        case FillMethod::Radial360: {
            if (a >= 1) return true;
            if (a <= 0) return false;
            // Angle of p around the centre, in screen space (y down), measured
            // from the origin direction in the fill's turning sense.
            const glm::vec2 d = p - rect.center();
            static constexpr glm::vec2 kStart[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
            const glm::vec2 s = kStart[std::clamp(fillOrigin, 0, 3)];
            // On screen (y down), turning clockwise goes from +x toward +y.
            float ang = std::atan2(s.x * d.y - s.y * d.x, s.x * d.x + s.y * d.y);
            if (!fillClockwise) ang = -ang;
            if (ang < 0) ang += 2 * std::numbers::pi_v<float>;
            return ang <= a * 2 * std::numbers::pi_v<float>;
        }
    }
    return true;
}

}  // namespace platform
