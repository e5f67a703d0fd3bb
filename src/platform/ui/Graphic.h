#pragma once
// Widgets that draw: text labels and images. Their draw commands are made
// by the interface module when it lays out the canvas (UiModule::Render).
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/UiElement.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Font.h"

namespace platform {

class Graphic : public UiElement {
public:
    Kind uiKind() const override { return Kind::Graphic; }
    glm::vec4 color{1.f};
    // Takes pointer presses (blocks them from the world and from widgets below).
    bool raycastTarget = true;
    // Set by the widget that owns this graphic (a toggle's checkmark, a text
    // input's placeholder) to show or hide it without touching active flags.
    float rendererAlpha = 1.f;

    // Appends this graphic's commands for a rectangle in pixels (top-left
    // origin), with its colour multiplied by tint; scale: canvas to pixels.
    virtual void Emit(DrawList& out, const Rect& pixels, const glm::vec4& tint, float scale) const = 0;
};

class Text final : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 14;  // canvas units
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    // One line, never wrapped: a text wider than its rectangle is drawn
    // smaller until it fits (a text field's contents).
    bool shrinkToFit = false;
    float lineSpacing = 1.f;
    float cellWidth = 0;  // above 0: fixed pitch (see TextSettings)

    void Emit(DrawList& out, const Rect& pixels, const glm::vec4& tint, float scale) const override;
    // The layout for a rectangle in pixels (kept while nothing changes).
    std::shared_ptr<const TextLayout> Layout(const Rect& pixels, float scale) const;

private:
    struct Cache {
        std::string text;
        Rect rect;
        TextSettings settings;  // as asked, before any shrinking
        std::uint64_t generation = 0;
        std::shared_ptr<const TextLayout> layout;
    };
    mutable Cache cache_;
};

class Image final : public Graphic {
public:
    std::shared_ptr<const Texture> texture;  // none: solid colour
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.f;  // clamped to [0, 1] when drawn
    int fillOrigin = 0;      // see DrawCommand
    bool fillClockwise = true;

    void Emit(DrawList& out, const Rect& pixels, const glm::vec4& tint, float scale) const override;
};

}  // namespace platform
