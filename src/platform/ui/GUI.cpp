/*
 * Turns each Label or Box call into at most two draw commands, a background rectangle and then a
 * text, and records them with the UiModule. The style comes from the caller or from the current
 * skin, and every overload ends in Draw, which maps the rectangle with the current matrix and
 * multiplies colours by the current colour. Skin, colour and matrix are shared statics, so what
 * one caller sets stays in force for the next until ResetState.
 */
#include "platform/ui/GUI.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiModule.h"

namespace platform {

std::shared_ptr<GUISkin> GUI::skin;
glm::vec4 GUI::color{1.f};
glm::mat4 GUI::matrix{1.f};

GUISkin::GUISkin() {
    label.name = "label";
    box.name = "box";
    box.backgroundColor = {0.f, 0.f, 0.f, 0.5f};
    box.alignment = TextAnchor::UpperCenter;
    box.padding = {4, 4, 4, 4};
}

// The key overwrites whatever name the style carried. The returned reference stays valid while
// other styles are added, because map nodes do not move; adding the same name again assigns into
// the same object.
GUIStyle& GUISkin::Add(const std::string& name, GUIStyle style) {
    style.name = name;
    return styles_[name] = std::move(style);
}

// Knows only styles given to Add, so "label" and "box" answer false here although GetStyle
// resolves them.
bool GUISkin::Has(std::string_view name) const { return styles_.find(name) != styles_.end(); }

// Added styles win over the two built-in members. A style added as "label" is therefore found by
// name, while Label without a style still uses the member.
const GUIStyle& GUISkin::GetStyle(std::string_view name) const {
    if (auto it = styles_.find(name); it != styles_.end()) return it->second;
    if (name == "label") return label;
    if (name == "box") return box;
    // A skin without the style draws with the plain label style.
    static std::set<std::string, std::less<>> reported;
    // The set is shared by all skins, so a name missing from two skins is logged once in total.
    if (reported.find(name) == reported.end()) {
        reported.emplace(name);
        Log::Write("GUI style '" + std::string(name) + "' not found, using the label style");
    }
    return label;
}

// Every caller gets the same object, so edits to it last; ResetState only drops GUI::skin and does
// not undo them.
std::shared_ptr<GUISkin> GUISkin::Default() {
    static auto skin = std::make_shared<GUISkin>();
    return skin;
}

const GUISkin& GUI::CurrentSkin() { return skin ? *skin : *GUISkin::Default(); }

void GUI::ResetState() {
    skin.reset();
    color = glm::vec4(1.f);
    matrix = glm::mat4(1.f);
}

// Maps two opposite corners and sorts them, so a mirroring matrix still gives a positive size:
// with x scaled by -1, a span of 10 to 30 becomes x = -30, width 20.
Rect GUI::ToScreen(const Rect& r) {
    const glm::vec4 a = matrix * glm::vec4(r.x, r.y, 0, 1);
    const glm::vec4 b = matrix * glm::vec4(r.xMax(), r.yMax(), 0, 1);
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return Rect(x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0);
}

void GUI::Label(const Rect& rect, std::string_view text) { Draw(rect, text, CurrentSkin().label); }
void GUI::Label(const Rect& rect, std::string_view text, const GUIStyle& style) { Draw(rect, text, style); }
void GUI::Label(const Rect& rect, std::string_view text, std::string_view styleName) {
    Draw(rect, text, CurrentSkin().GetStyle(styleName));
}
void GUI::Box(const Rect& rect, std::string_view text) { Draw(rect, text, CurrentSkin().box); }
void GUI::Box(const Rect& rect, std::string_view text, const GUIStyle& style) { Draw(rect, text, style); }
void GUI::Box(const Rect& rect, std::string_view text, std::string_view styleName) {
    Draw(rect, text, CurrentSkin().GetStyle(styleName));
}

namespace {
// A GUI pass lays out the same labels every frame: the layouts of recent
// passes are kept (until the glyph atlas starts over or the set grows large).
std::shared_ptr<const TextLayout> CachedLayout(std::string_view text, const Rect& rect, const TextSettings& s) {
    // Position counts as well as size, and floats compare exactly, so a label that moves is laid
    // out anew.
    struct Key {
        std::string text;
        Rect rect;
        TextSettings settings;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        std::shared_ptr<const TextLayout> layout;
    };
    static std::vector<Entry> cache;
    static std::uint64_t generation = 0;
    constexpr std::size_t kMax = 64;
    // Starts at 0 while the atlas starts at 1, so the first call takes this branch on an empty
    // cache.
    if (GlyphAtlas::Instance().generation() != generation) {
        cache.clear();
        generation = GlyphAtlas::Instance().generation();
    }
    for (const Entry& e : cache)
        if (e.key.text == text && e.key.rect == rect && e.key.settings == s) return e.layout;
    auto layout = std::make_shared<const TextLayout>(LayoutText(text, rect, s));
    // Laying out may have started the atlas over: what was kept is stale.
    if (GlyphAtlas::Instance().generation() != generation) {
        cache.clear();
        generation = GlyphAtlas::Instance().generation();
    }
    // Evicts the oldest insertion, not the least recently used. Draw commands that share the
    // evicted layout keep it alive.
    if (cache.size() >= kMax) cache.erase(cache.begin());
    cache.push_back({Key{std::string(text), rect, s}, layout});
    return layout;
}
}  // namespace

void GUI::Draw(const Rect& rect, std::string_view text, const GUIStyle& style) {
    UiModule* ui = UiModule::Get();
    if (!ui) return;
    const Rect screen = ToScreen(rect);
    if (style.backgroundColor.a > 0 || style.background) {
        DrawCommand bg;
        bg.kind = DrawCommand::Kind::Rect;
        bg.rect = screen;
        // The default clear colour would multiply a texture away to nothing, so white stands in
        // and only GUI::color tints it.
        const glm::vec4 base = style.background && style.backgroundColor.a <= 0 ? glm::vec4(1.f) : style.backgroundColor;
        bg.color = base * color;
        bg.texture = style.background;
        bg.objectName = style.name;
        ui->RecordGui(std::move(bg));
    }
    if (text.empty()) return;
    // Padding shrinks the text area, while contentOffset only shifts it; the background ignores
    // both. With padding 4 all round, a 100 wide box leaves 92 for text.
    const Rect inner(rect.x + style.padding.left + style.contentOffset.x, rect.y + style.padding.top + style.contentOffset.y,
                     rect.width - style.padding.left - style.padding.right,
                     rect.height - style.padding.top - style.padding.bottom);
    const Rect textRect = ToScreen(inner);
    // Text scales with the matrix's vertical scale (GUI units to pixels).
    const float sy = std::sqrt(matrix[1][0] * matrix[1][0] + matrix[1][1] * matrix[1][1]);
    TextSettings s;
    s.pixelSize = static_cast<float>(style.fontSize > 0 ? style.fontSize : GUIStyle::kDefaultFontSize) * sy;
    s.bold = style.bold;
    s.alignment = style.alignment;
    s.wrap = style.wordWrap;
    DrawCommand t;
    t.kind = DrawCommand::Kind::Text;
    t.rect = textRect;
    t.color = style.textColor * color;
    t.text = std::string(text);
    t.layout = CachedLayout(text, textRect, s);
    t.objectName = style.name;
    ui->RecordGui(std::move(t));
}

}  // namespace platform
