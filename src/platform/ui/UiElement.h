#pragma once
// Base of the interface's own components. The layout pass visits every
// object under a canvas each frame; one cast to this base and a kind tell
// what a component is, instead of one dynamic cast per widget type.
#include <cstdint>

#include "platform/core/Component.h"

namespace platform {

class UiElement : public Component {
public:
    enum class Kind : std::uint8_t { Layout, Canvas, Scaler, Group, Graphic, Selectable };
    virtual Kind uiKind() const = 0;
};

}  // namespace platform
