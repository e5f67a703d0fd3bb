#pragma once
// What the interface asks the renderer to draw: rectangles (solid, textured,
// partly filled) and laid-out text, in screen pixels with the origin at the
// top left and y growing downwards, in drawing order (later on top).
// The headless backend draws nothing; tests read these lists.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

class Texture;  // the render layer's texture; the interface only passes it on

// x, y of the top-left corner, width, height.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Rect() = default;
    Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

// Where text sits in its rectangle: vertical (upper/middle/lower) x horizontal.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// One glyph of laid-out text: its quad on screen and its place in the atlas.
struct GlyphQuad {
    char32_t codepoint = 0;
    Rect screen;       // pixels
    Rect atlas;        // pixels in the glyph atlas (empty without a font file)
    bool bold = false;
};

struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    int lineCount = 0;
    float lineHeight = 0;        // pixels, spacing included
    glm::vec2 size{0.f};         // extent of the laid-out lines
    int missingGlyphs = 0;       // letters that neither font has
    std::vector<char32_t> missing;
    bool fallbackFont = false;   // no font file: boxes of a fixed width
};

enum class FillMethod { None, Horizontal, Radial360 };

struct DrawCommand {
    enum class Kind { Rect, Text };
    Kind kind = Kind::Rect;
    Rect rect;                                 // pixels
    glm::vec4 color{1.f};                      // all tints and group alphas applied
    std::shared_ptr<const Texture> texture;    // none: solid colour
    // Partial fill of a rectangle (images). Horizontal: from the left
    // (origin 0) or the right (1). Radial360: a pie starting at the bottom
    // (0), right (1), top (2) or left (3), clockwise unless told otherwise.
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Text commands: the source string and the glyphs laid out in rect.
    std::string text;
    std::shared_ptr<const TextLayout> layout;
    std::string objectName;  // the widget (retained) or style (GUI) that drew it

    // The part of rect that a horizontal fill covers (rect itself otherwise).
    Rect FilledRect() const;
    // Whether the pixel p inside rect is covered by the fill.
    bool Covers(glm::vec2 p) const;
};

using DrawList = std::vector<DrawCommand>;

}  // namespace platform
