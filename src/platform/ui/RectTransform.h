#pragma once
// Layout of a widget inside its parent's rectangle, in canvas units (the
// reference units of the canvas scaler), origin at the bottom left, y up.
//
// The anchors (fractions of the parent's rectangle) give a reference area;
// sizeDelta is added to its size and anchoredPosition places the pivot
// relative to the anchors' reference point. An object under a canvas
// without a RectTransform fills its parent.
#include <glm/glm.hpp>

#include "platform/ui/UiElement.h"
#include "platform/ui/DrawList.h"

namespace platform {

class RectTransform final : public UiElement {
public:
    Kind uiKind() const override { return Kind::Layout; }
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.f};
    glm::vec2 sizeDelta{100.f, 100.f};

    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent, less the given margins (canvas units).
    void Stretch(float left = 0, float right = 0, float top = 0, float bottom = 0);
    // A fixed-size box at an anchor point (both anchors there), pivot there too.
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

    // This rectangle inside a parent rectangle (x, y = bottom-left corner).
    Rect RectIn(const Rect& parent) const;
    // Position of the pivot relative to the parent's pivot (z is kept as set).
    glm::vec3 localPosition() const;
    // Moves the pivot there, relative to the parent's pivot, keeping size and anchors.
    void SetLocalPosition(const glm::vec3& p);

private:
    float z_ = 0;
};

}  // namespace platform
