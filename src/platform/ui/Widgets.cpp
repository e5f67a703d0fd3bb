// The retained widgets' own behaviour; layout and routing live in UiModule.
#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/Utf8.h"

namespace platform {

// ---- RectTransform -----------------------------------------------------------------

void RectTransform::Stretch(float left, float right, float top, float bottom) {
    // With anchors on the parent's corners, sizeDelta is what the size differs by. Parent 100
    // wide, left 10, right 30, pivot 0.5: sizeDelta is -40 and anchoredPosition -10, so RectIn
    // gives a width of 60 starting at 10.
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {-(left + right), -(top + bottom)};
    // With the pivot p, the rectangle's left edge sits at left and its right
    // edge at -right when anchoredPosition = (left*(1-p) - right*p, bottom*(1-p) - top*p).
    anchoredPosition = {left * (1 - pivot.x) - right * pivot.x, bottom * (1 - pivot.y) - top * pivot.y};
}

// The anchor serves as pivot too, so {1, 1} with position {-10, -10} puts the top right corner 10
// units inside the parent's top right corner.
void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

// The anchors span a box in the parent, sizeDelta is added to its size, and the pivot point is set
// off from the same fraction of that box. Parent from 0 to 200, anchors and pivot 0.5, position
// 10, size 40: the pivot lands at 110 and the left edge at 90.
Rect RectTransform::RectIn(const Rect& parent) const {
    const glm::vec2 pmin{parent.x, parent.y}, psize{parent.width, parent.height};
    const glm::vec2 amin = pmin + anchorMin * psize, amax = pmin + anchorMax * psize;
    const glm::vec2 size = (amax - amin) + sizeDelta;
    const glm::vec2 ref = amin + (amax - amin) * pivot;
    const glm::vec2 pivotPos = ref + anchoredPosition;
    const glm::vec2 min = pivotPos - pivot * size;
    return Rect(min.x, min.y, size.x, size.y);
}

namespace {
// The parent's rectangle and pivot point, in canvas units.
bool ParentFrame(const RectTransform& rt, Rect& rect, glm::vec2& pivotPoint) {
    SceneObject* parent = rt.sceneObject().parent();
    UiModule* ui = UiModule::Get();
    if (!parent || !ui) return false;
    auto r = ui->CanvasRect(*parent);
    if (!r) return false;
    rect = *r;
    glm::vec2 pp{0.5f};
    // The root canvas always covers the screen, centred, whatever its own layout says.
    bool rootCanvas = parent->GetComponent<Canvas>() != nullptr;
    // A canvas with another one anywhere above it is nested, and then its own pivot counts like
    // any other parent's.
    for (const SceneObject* a = parent->parent(); a && rootCanvas; a = a->parent())
        if (a->GetComponent<Canvas>()) rootCanvas = false;
    if (auto* prt = parent->GetComponent<RectTransform>(); prt && !rootCanvas) pp = prt->pivot;
    pivotPoint = glm::vec2(rect.x, rect.y) + pp * glm::vec2(rect.width, rect.height);
    return true;
}
}  // namespace

// Measured from the parent's pivot point, not from the anchors. Parent from 0 to 200 with pivot
// 0.5, anchors at 0, anchoredPosition 30: the result is 30 - 100 = -70. With no parent frame to
// measure against, anchoredPosition is given as it is.
glm::vec3 RectTransform::localPosition() const {
    Rect parent;
    glm::vec2 parentPivot;
    if (!ParentFrame(*this, parent, parentPivot)) return {anchoredPosition, z_};
    const Rect r = RectIn(parent);
    const glm::vec2 pivotPos = glm::vec2(r.x, r.y) + pivot * glm::vec2(r.width, r.height);
    return {pivotPos - parentPivot, z_};
}

void RectTransform::SetLocalPosition(const glm::vec3& p) {
    z_ = p.z;
    Rect parent;
    glm::vec2 parentPivot;
    if (!ParentFrame(*this, parent, parentPivot)) {
        anchoredPosition = {p.x, p.y};
        return;
    }
    const glm::vec2 pmin{parent.x, parent.y}, psize{parent.width, parent.height};
    const glm::vec2 amin = pmin + anchorMin * psize, amax = pmin + anchorMax * psize;
    // The same reference point as in RectIn, so this undoes localPosition: 100 + (-70) - 0 gives
    // back 30. Anchors, pivot and size stay untouched.
    const glm::vec2 ref = amin + (amax - amin) * pivot;
    anchoredPosition = parentPivot + glm::vec2(p.x, p.y) - ref;
}

// ---- Canvas --------------------------------------------------------------------------

void Canvas::Awake() {
    if (UiModule* ui = UiModule::Get()) ui->RegisterCanvas(*this);
}

// Blends the width and height ratios by their logarithms: match 0 takes the width's, 1 the
// height's. Ratios 2 and 1 at match 0.5 give about 1.41, not 1.5, so doubling one side and halving
// the other cancel out. A side of zero or less has no usable logarithm and yields a scale of 1.
float CanvasScaler::Compute(glm::vec2 screen, glm::vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.f;
    match = std::clamp(match, 0.f, 1.f);
    const float lw = std::log(screen.x / reference.x), lh = std::log(screen.y / reference.y);
    return std::exp(lw + (lh - lw) * match);
}

float CanvasScaler::ScaleFactor(int w, int h) const {
    return Compute({static_cast<float>(w), static_cast<float>(h)}, referenceResolution, matchWidthOrHeight);
}

// ---- Graphics ---------------------------------------------------------------------------

namespace {
// The letters' own extent (a wide letter reaches past its advance).
bool Overflows(const TextLayout& layout, const Rect& r, float& extent) {
    if (layout.glyphs.empty()) return false;
    float left = layout.glyphs.front().screen.x, right = left;
    for (const auto& g : layout.glyphs) {
        left = std::min(left, g.screen.x);
        right = std::max(right, g.screen.x + g.screen.width);
    }
    // Measured from the edge the line is aligned to as well.
    extent = std::max({right - left, right - r.x, r.x + r.width - left});
    return right > r.x + r.width + 0.01f || left < r.x - 0.01f;
}

// Letters are drawn at whole pixel sizes: the size the extent asks for,
// then a pixel less at a time while it still overflows.
void ShrinkToWidth(std::string_view text, TextLayout& layout, const Rect& r, const TextSettings& asked) {
    float extent = 0;
    if (!Overflows(layout, r, extent)) return;
    TextSettings s = asked;
    // Asked for 30 pixels, width 100 and extent 120 give 25. The size never goes below one pixel.
    s.pixelSize = std::max(1.f, std::floor(asked.pixelSize * r.width / extent));
    // At most eight layouts are tried, and the last one stands even if it still overflows.
    for (int tries = 0; tries < 8; ++tries) {
        layout = LayoutText(text, r, s);
        if (s.pixelSize <= 1.f || !Overflows(layout, r, extent)) return;
        s.pixelSize -= 1.f;
    }
}
}  // namespace

// Lays out again only when the text, rectangle, settings or glyph atlas generation differ from the
// cached ones. Colour is not part of the key, so a tint change reuses the layout.
std::shared_ptr<const TextLayout> Text::Layout(const Rect& pixels, float scale) const {
    TextSettings s;
    s.pixelSize = fontSize * scale;
    s.bold = bold;
    s.alignment = alignment;
    // Shrinking replaces wrapping: a wrapped line would break at the edge instead of showing how
    // far it reaches past it.
    s.wrap = wrap && !shrinkToFit;
    s.lineSpacing = lineSpacing;
    s.cellWidth = cellWidth;
    const auto gen = GlyphAtlas::Instance().generation();
    if (!cache_.layout || cache_.text != text || !(cache_.rect == pixels) || !(cache_.settings == s) ||
        cache_.generation != gen) {
        cache_.text = text;
        cache_.rect = pixels;
        cache_.settings = s;
        TextLayout layout = LayoutText(text, pixels, s);
        if (shrinkToFit && pixels.width > 0) ShrinkToWidth(text, layout, pixels, s);
        // A fresh object each time: draw commands share the pointer, so a layout already handed
        // out stays alive and unchanged when the cache moves on.
        cache_.layout = std::make_shared<const TextLayout>(std::move(layout));
        // Read again after the layout, so a generation change during that work does not by itself
        // make the next call start over.
        cache_.generation = GlyphAtlas::Instance().generation();
    }
    return cache_.layout;
}

void Text::Emit(DrawList& out, const Rect& pixels, const glm::vec4& tint, float scale) const {
    if (text.empty()) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.rect = pixels;
    c.color = color * tint;
    c.text = text;
    c.layout = Layout(pixels, scale);
    c.objectName = name();
    out.push_back(std::move(c));
}

void Image::Emit(DrawList& out, const Rect& pixels, const glm::vec4& tint, float) const {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Rect;
    c.rect = pixels;
    c.color = color * tint;
    c.texture = texture;
    c.fill = fillMethod;
    // Clamped for drawing only; the field keeps its value.
    c.fillAmount = std::clamp(fillAmount, 0.f, 1.f);
    c.fillOrigin = fillOrigin;
    c.fillClockwise = fillClockwise;
    c.objectName = name();
    out.push_back(std::move(c));
}

// ---- Selectables -------------------------------------------------------------------------

bool Selectable::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    // Starts at the widget itself, and one enabled group that is not interactable or fully faded
    // is enough to block it. Each alpha is tested alone, not their product, so two groups at 0.1
    // do not block.
    for (const SceneObject* o = &sceneObject(); o; o = o->parent())
        if (const auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled())
            if (!g->interactable || g->alpha <= 0) return false;
    return true;
}

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return sceneObject().GetComponent<Graphic>();
}

void Selectable::Select() {
    if (UiModule* ui = UiModule::Get()) ui->SetSelected(&sceneObject());
}

bool Selectable::IsSelected() const {
    UiModule* ui = UiModule::Get();
    return ui && ui->selected() == &sceneObject();
}

glm::vec4 Selectable::CurrentTint() const {
    UiModule* ui = UiModule::Get();
    return TintFor(IsInteractable(), ui && ui->pressed() == this, IsSelected());
}

// Disabled wins over pressed, and pressed over selected; the multiplier applies to whichever
// colour was chosen.
glm::vec4 Selectable::TintFor(bool interactableNow, bool pressedNow, bool selectedNow) const {
    glm::vec4 c = colors.normalColor;
    if (!interactableNow) c = colors.disabledColor;
    else if (pressedNow) c = colors.pressedColor;
    else if (selectedNow) c = colors.highlightedColor;
    return c * colors.colorMultiplier;
}

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

// State and graphic are updated before the event, so a listener sees the new value, and one that
// sets the same value again ends at the first line.
void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    SyncGraphic();
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    SyncGraphic();
}

void Toggle::SyncGraphic() {
    // Hides the mark through its alpha and leaves its object active.
    if (Graphic* g = graphic.Get()) g->rendererAlpha = isOn_ ? 1.f : 0.f;
}

// Zero, or a negative value turned into zero, means no limit. The text is put through SetText
// again, so a limit of 3 cuts "abcde" to "abc" and listeners hear of it.
void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    SetText(text_);
}

void InputField::SetText(std::string_view t) {
    // A copy is taken before text_ changes, because t may be a view of text_ itself, as it is from
    // SetCharacterLimit.
    std::string next(characterLimit_ > 0 ? utf8::Prefix(t, static_cast<std::size_t>(characterLimit_)) : t);
    if (next == text_) {
        // The label is rewritten even for the same text, but without an event.
        SyncDisplay();
        return;
    }
    text_ = std::move(next);
    SyncDisplay();
    onValueChanged.Invoke(text_);
}

void InputField::SyncDisplay() {
    // The caret goes into the label alone, never into text_, so it reaches neither the events nor
    // the character count.
    if (Text* t = textComponent.Get()) t->text = caretOn_ ? text_ + kCaret : text_;
    if (Graphic* p = placeholder.Get()) p->rendererAlpha = text_.empty() ? 1.f : 0.f;
}

void InputField::StartEdit() {
    editing_ = true;
    caretTime_ = 0.f;
    caretOn_ = true;
    SyncDisplay();
}

void InputField::EndEdit() {
    editing_ = false;
    caretOn_ = false;
    SyncDisplay();
}

void InputField::Update() {
    if (!editing_) {
        if (caretOn_) EndEdit();
        return;
    }
    // On for a little over half of each second, from the start of the edit.
    caretTime_ = std::fmod(caretTime_ + Time::unscaledDeltaTime(), 1.f);
    const bool on = caretTime_ < 0.55f;
    if (on != caretOn_) {
        caretOn_ = on;
        SyncDisplay();
    }
}

void InputField::OnSelected() {
    StartEdit();
    onSelect.Invoke();
}

void InputField::OnDeselected() {
    // An edit already ended by Enter in ProcessTyping stops here, so onEndEdit does not fire a
    // second time for it.
    if (!editing_) return;
    EndEdit();
    onEndEdit.Invoke(text_);
}

// Backspace is applied before the typed letters: with a limit of 5, "abcde" plus a backspace and
// "xy" becomes "abcdx". The result goes to SetText once, so one call raises at most one
// onValueChanged, ahead of onEndEdit. Returns true only when Enter ended the edit.
bool InputField::ProcessTyping(const std::string& typed, bool backspace, bool enter) {
    if (!editing_) return false;
    std::string next = text_;
    if (backspace) next = std::string(utf8::DropLast(next));
    // Letters only: control characters (line breaks, tabs, backspace) are not text.
    for (std::size_t i = 0; i < typed.size();) {
        const std::size_t from = i;
        const char32_t cp = utf8::Next(typed, i);
        if (cp < 0x20 || cp == 0x7F || cp == 0xFFFD) continue;
        if (characterLimit_ > 0 && utf8::Length(next) >= static_cast<std::size_t>(characterLimit_)) break;
        // Copies the character's original bytes, which Next has just stepped over.
        next.append(typed, from, i - from);
    }
    if (next != text_) SetText(next);
    if (enter) {
        EndEdit();
        onEndEdit.Invoke(text_);
        return true;
    }
    return false;
}

}  // namespace platform
