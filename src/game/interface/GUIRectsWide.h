#pragma once
// The layout of screens wider than 3:2: virtual 1280 x 800.
#include "game/interface/GUIRects.h"

namespace zalvora {

class GUIRectsWide final : public GUIRects {
public:
    GUIRectsWide();
};

}  // namespace zalvora
