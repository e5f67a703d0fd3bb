#pragma once
// Immediate-mode GUI, for drawing from Component::OnGUI.
//
// Rectangles are in GUI units, origin at the top left, y down; GUI::matrix
// maps them to screen pixels (identity: units are pixels). GUI::color
// multiplies every colour drawn. Each call appends to the draw list of the
// current pass (UiModule), which the renderer draws over the retained
// interface and tests read with UiModule::guiDrawList().
//
// GUI::skin, GUI::color and GUI::matrix are reset at the start of every pass
// (default skin, white, identity), so a component sets what it needs in its
// own OnGUI.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/ui/DrawList.h"

namespace platform {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// How a label or a box looks. A shadow style is the same text in a darker
// colour with a content offset, drawn before the main style.
struct GUIStyle {
    std::string name;
    int fontSize = 0;                          // 0: the default size (14)
    bool bold = false;
    glm::vec4 textColor{1.f};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    glm::vec4 backgroundColor{0.f};            // alpha 0: no background
    std::shared_ptr<const Texture> background; // drawn tinted by backgroundColor (white if that is clear)
    RectOffset padding;
    glm::vec2 contentOffset{0.f};

    static constexpr int kDefaultFontSize = 14;
};

// A set of named styles. "label" and "box" are the base styles; a name
// that is not in the skin falls back to "label" (logged once per name).
class GUISkin {
public:
    GUISkin();
    GUIStyle label;
    GUIStyle box;
    // Adds or replaces a named style (its name is set to the key).
    GUIStyle& Add(const std::string& name, GUIStyle style);
    GUIStyle& Add(const std::string& name) { return Add(name, label); }
    bool Has(std::string_view name) const;
    const GUIStyle& GetStyle(std::string_view name) const;

    // The skin used when none is set.
    static std::shared_ptr<GUISkin> Default();

private:
    std::map<std::string, GUIStyle, std::less<>> styles_;
};

class GUI {
public:
    static std::shared_ptr<GUISkin> skin;  // none: the default skin
    static glm::vec4 color;
    static glm::mat4 matrix;

    // Text in the rectangle (the style's background too, if it has one).
    static void Label(const Rect& rect, std::string_view text);
    static void Label(const Rect& rect, std::string_view text, const GUIStyle& style);
    static void Label(const Rect& rect, std::string_view text, std::string_view styleName);
    // A background (the style's, "box" by default) with the text on it.
    static void Box(const Rect& rect, std::string_view text);
    static void Box(const Rect& rect, std::string_view text, const GUIStyle& style);
    static void Box(const Rect& rect, std::string_view text, std::string_view styleName);

    // GUI units to screen pixels with the current matrix.
    static Rect ToScreen(const Rect& rect);
    // Restores skin, colour and matrix (done at every pass start).
    static void ResetState();

    static const GUISkin& CurrentSkin();

private:
    static void Draw(const Rect& rect, std::string_view text, const GUIStyle& style);
};

}  // namespace platform
