#pragma once
// The root of a retained interface: everything below an active Canvas is
// laid out over the whole screen and drawn after the world, canvases in
// ascending sortingOrder (then creation order), each in hierarchy order.
#include <glm/glm.hpp>

#include "platform/ui/UiElement.h"

namespace platform {

class Canvas final : public UiElement {
public:
    Kind uiKind() const override { return Kind::Canvas; }
    int sortingOrder = 0;
    void Awake() override;  // registers with the interface module
};

// Scales a canvas with the screen: canvas units are reference pixels.
// scale = exp(lerp(log(screenW / refW), log(screenH / refH), match)):
// match 0 follows the width, 1 the height. Without a scaler a canvas unit
// is one pixel.
class CanvasScaler final : public UiElement {
public:
    Kind uiKind() const override { return Kind::Scaler; }
    glm::vec2 referenceResolution{800.f, 600.f};
    float matchWidthOrHeight = 0.f;  // clamped to [0, 1]

    float ScaleFactor(int screenWidth, int screenHeight) const;
    static float Compute(glm::vec2 screen, glm::vec2 reference, float match);
};

// Alpha for everything below (multiplied through nested groups). At alpha 0,
// or with blocksRaycasts off, the widgets below take no pointer presses;
// with interactable off, no selectable below is interactable.
class CanvasGroup final : public UiElement {
public:
    Kind uiKind() const override { return Kind::Group; }
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace platform
