#pragma once
// Keeps an interface widget where its object's transform says, in screen
// pixels (origin bottom left): the ball moves the crosshair object by its
// transform, and this turns that into the widget's place on its canvas.
#include "platform/core/Component.h"

namespace zalvora {

class MiraNaTela final : public platform::Component {
public:
    void LateUpdate() override;
};

}  // namespace zalvora
