#pragma once
// Keyboard play of the menus before any widget holds the selection focus:
// the first arrow, Enter or gamepad move gives the focus to the first
// visible, usable widget of a list (one per page), so that a player without
// a mouse always has somewhere to start. Once a widget has the focus, the
// interface's own navigation takes over.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace content {

class FocoPorTeclas final : public platform::Component {
public:
    std::vector<platform::Ref<platform::Selectable>> candidatos;
    void Update() override;
};

}  // namespace content
