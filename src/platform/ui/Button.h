#pragma once
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace platform {

// Raises onClick on a click (press and release on it) or a submit while it
// has the selection focus, and only while it is interactable.
class Button final : public Selectable {
public:
    Event<> onClick;
    // Clicks it from code, as the player would (nothing if not interactable).
    void Press();
    void OnPointerClick() override { Press(); }
    void OnSubmit() override { Press(); }
};

}  // namespace platform
