#pragma once
// Widgets that take the pointer and the selection focus. A selectable
// tints its target graphic (by default the Graphic on its own object) by
// state: normal, highlighted (it has the selection focus), pressed,
// disabled. It ignores clicks and submits, and navigation skips it, while
// it is not interactable: its own flag off, a CanvasGroup above with
// interactable off or alpha 0, disabled, or not active in the hierarchy.
#include <glm/glm.hpp>

#include "platform/ui/UiElement.h"
#include "platform/core/Ref.h"

namespace platform {

class Graphic;

struct ColorBlock {
    glm::vec4 normalColor{1.f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.f;
};

class Selectable : public UiElement {
public:
    Kind uiKind() const override { return Kind::Selectable; }
    bool interactable = true;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // none: the Graphic on this object

    bool IsInteractable() const;
    Graphic* target() const;
    // Gives this widget the selection focus.
    void Select();
    bool IsSelected() const;
    // The tint its target graphic gets now.
    glm::vec4 CurrentTint() const;
    glm::vec4 TintFor(bool interactableNow, bool pressedNow, bool selectedNow) const;

    // Called by the interface module (only while interactable).
    virtual void OnPointerClick() {}
    virtual void OnSubmit() {}
    virtual void OnSelected() {}
    virtual void OnDeselected() {}
};

}  // namespace platform
