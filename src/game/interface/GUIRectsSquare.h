#pragma once
// The layout of screens of 3:2 or narrower: virtual 1024 x 768.
#include "game/interface/GUIRects.h"

namespace zalvora {

class GUIRectsSquare final : public GUIRects {
public:
    GUIRectsSquare();
};

}  // namespace zalvora
