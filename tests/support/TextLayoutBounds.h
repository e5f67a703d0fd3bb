#pragma once
// The box that the letters of a laid-out text take on screen (its glyphs'
// quads together); an empty box at the origin for a text without glyphs.
#include <algorithm>

#include "platform/ui/DrawList.h"

namespace testing_support {

inline platform::Rect GlyphBounds(const platform::TextLayout& layout) {
    if (layout.glyphs.empty()) return {};
    float x0 = layout.glyphs[0].screen.x, y0 = layout.glyphs[0].screen.y;
    float x1 = layout.glyphs[0].screen.xMax(), y1 = layout.glyphs[0].screen.yMax();
    for (const auto& g : layout.glyphs) {
        x0 = std::min(x0, g.screen.x);
        y0 = std::min(y0, g.screen.y);
        x1 = std::max(x1, g.screen.xMax());
        y1 = std::max(y1, g.screen.yMax());
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace testing_support
