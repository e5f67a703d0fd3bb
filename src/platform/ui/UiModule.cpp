#include "platform/ui/UiModule.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiElement.h"

namespace platform {

namespace {

bool Usable(const SceneObject& o) { return !o.isTemplate() && !o.destroyRequested(); }

// The top-most ancestor (or the object itself) that carries a Canvas.
SceneObject* RootCanvasObject(const SceneObject& object) {
    SceneObject* found = nullptr;
    for (SceneObject* o = const_cast<SceneObject*>(&object); o; o = o->parent())
        if (o->GetComponent<Canvas>()) found = o;
    return found;
}

// Canvases fill the part of the screen nothing hides.
float ScaleOf(const SceneObject& canvasObject) {
    const Application::Area a = Application::safeArea();
    if (auto* s = canvasObject.GetComponent<CanvasScaler>(); s && s->enabled())
        return s->ScaleFactor(static_cast<int>(std::lround(a.width)), static_cast<int>(std::lround(a.height)));
    return 1.f;
}

// In canvas units, whose origin is the bottom-left.
Rect CanvasArea(float scale) {
    const Application::Area a = Application::safeArea();
    const float bottom = static_cast<float>(Engine::Get().screenHeight()) - a.y - a.height;
    return Rect(a.x / scale, bottom / scale, a.width / scale, a.height / scale);
}

// The object's rectangle, `root` (one of its ancestors or itself) having
// `area`. Recursive rather than a list of the chain: it runs several times
// a frame for every widget that moves.
Rect RectUnder(const SceneObject& o, const SceneObject& root, const Rect& area) {
    if (&o == &root) return area;
    const Rect parent = RectUnder(*o.parent(), root, area);
    const auto* rt = o.GetComponent<RectTransform>();
    return rt ? rt->RectIn(parent) : parent;
}

Rect ToPixels(const Rect& r, float scale) {
    const float sh = static_cast<float>(Engine::Get().screenHeight());
    return Rect(r.x * scale, sh - (r.y + r.height) * scale, r.width * scale, r.height * scale);
}

// Focus moves by the widgets' rectangles, seen along the direction of the
// move: a widget qualifies when it lies further that way; one that overlaps
// the band the focused widget sweeps ("its beam") comes before one off to
// the side unless the latter ends nearer; otherwise the gap along the move
// weighs 13 times the offset across it, so the next row wins over a nearer
// widget far to the side.
struct Along {
    struct Span {
        float lo, hi;
    };
    struct Spans {
        Span main, across;
    };
    bool horizontal;
    bool negative;
    explicit Along(glm::vec2 dir)
        : horizontal(std::fabs(dir.x) >= std::fabs(dir.y)), negative(horizontal ? dir.x < 0 : dir.y < 0) {}

    Spans Of(const Rect& r) const {
        Span x{r.x, r.xMax()}, y{r.y, r.yMax()};
        Span main = horizontal ? x : y;
        if (negative) main = {-main.hi, -main.lo};
        return {main, horizontal ? y : x};
    }
    static bool Candidate(const Spans& src, const Spans& c) {
        return (src.main.lo < c.main.lo || src.main.hi <= c.main.lo) && src.main.hi < c.main.hi;
    }
    static bool InBeam(const Spans& src, const Spans& c) {
        return c.across.hi > src.across.lo && c.across.lo < src.across.hi;
    }
    static float Gap(const Spans& src, const Spans& c) { return std::max(0.f, c.main.lo - src.main.hi); }
    static float FarGap(const Spans& src, const Spans& c) { return std::max(1.f, c.main.hi - src.main.hi); }
    static float Weighted(const Spans& src, const Spans& c) {
        const float major = Gap(src, c);
        const float minor = std::fabs((c.across.lo + c.across.hi) - (src.across.lo + src.across.hi)) * 0.5f;
        return 13 * major * major + minor * minor;
    }
    bool BeamBeats(const Spans& src, const Spans& a, const Spans& b) const {
        if (InBeam(src, b) || !InBeam(src, a)) return false;
        if (src.main.hi > b.main.lo) return true;  // b is not wholly that way
        if (horizontal) return true;
        return Gap(src, a) < FarGap(src, b);
    }
    bool Better(const Spans& src, const Spans& c, const Spans& best) const {
        if (BeamBeats(src, c, best)) return true;
        if (BeamBeats(src, best, c)) return false;
        return Weighted(src, c) < Weighted(src, best);
    }
};

}  // namespace

UiModule* UiModule::Get() {
    Engine* e = Engine::Current();
    return e ? &e->GetModule<UiModule>() : nullptr;
}

// ---- layout -------------------------------------------------------------------------

void UiModule::RegisterCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    for (const auto& c : canvases_)
        if (c.Get() == &canvas) return;
    canvases_.emplace_back(&canvas);
}

std::vector<Canvas*> UiModule::RootCanvases() const {
    std::vector<Canvas*> out;
    for (const auto& ref : canvases_) {
        Canvas* c = ref.Get();
        if (!c || !c->enabled() || c->destroyRequested()) continue;
        const SceneObject& o = c->sceneObject();
        if (!Usable(o) || !o.activeInHierarchy()) continue;
        if (RootCanvasObject(o) != &o) continue;  // nested: drawn with its root
        out.push_back(c);
    }
    // Ascending sorting order; equal ones in creation order.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->sceneObject().creationIndex() < b->sceneObject().creationIndex();
    });
    return out;
}

void UiModule::Traverse() const {
    nodes_.clear();
    parts_.clear();
    struct Walker {
        std::vector<Node>& nodes;
        std::vector<UiElement*>& parts;
        float scale;
        void Walk(SceneObject& o, const Rect& parentRect, bool isRoot, float alpha, bool blocks, bool allow) const {
            if (!o.activeSelf() || o.destroyRequested()) return;
            const auto first = static_cast<std::uint32_t>(parts.size());
            const RectTransform* rt = nullptr;
            const auto& comps = o.components();
            for (std::size_t j = 1; j < comps.size(); ++j) {  // 0 is the transform
                Component* c = comps[j].get();
                if (c->destroyRequested()) continue;
                auto* u = dynamic_cast<UiElement*>(c);
                if (!u) continue;
                parts.push_back(u);
                switch (u->uiKind()) {
                    case UiElement::Kind::Layout:
                        if (!rt) rt = static_cast<const RectTransform*>(u);
                        break;
                    case UiElement::Kind::Group:
                        if (u->enabled()) {
                            const auto* g = static_cast<const CanvasGroup*>(u);
                            alpha *= std::clamp(g->alpha, 0.f, 1.f);
                            blocks = blocks && g->blocksRaycasts;
                            allow = allow && g->interactable && g->alpha > 0;
                        }
                        break;
                    default: break;
                }
            }
            const Rect rect = (rt && !isRoot) ? rt->RectIn(parentRect) : parentRect;
            nodes.push_back(Node{&o, ToPixels(rect, scale), alpha, blocks && alpha > 0, allow, scale, first,
                                 static_cast<std::uint32_t>(parts.size()) - first});
            for (SceneObject* child : o.children()) Walk(*child, rect, false, alpha, blocks, allow);
        }
    };
    for (Canvas* c : RootCanvases()) {
        const float scale = ScaleOf(c->sceneObject());
        Walker{nodes_, parts_, scale}.Walk(c->sceneObject(), CanvasArea(scale), true, 1.f, true, true);
    }
}

std::optional<Rect> UiModule::CanvasRect(const SceneObject& object) const {
    SceneObject* root = RootCanvasObject(object);
    if (!root) return std::nullopt;
    return RectUnder(object, *root, CanvasArea(ScaleOf(*root)));
}

std::optional<Rect> UiModule::ScreenRect(const SceneObject& object) const {
    auto r = CanvasRect(object);
    if (!r) return std::nullopt;
    return ToPixels(*r, CanvasScale(object));
}

float UiModule::CanvasScale(const SceneObject& object) const {
    SceneObject* root = RootCanvasObject(object);
    return root ? ScaleOf(*root) : 1.f;
}

float UiModule::EffectiveAlpha(const SceneObject& object) const {
    float a = 1.f;
    for (const SceneObject* o = &object; o; o = o->parent())
        if (const auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) a *= std::clamp(g->alpha, 0.f, 1.f);
    return a;
}

bool UiModule::Visible(const SceneObject& object) const {
    SceneObject* root = RootCanvasObject(object);
    if (!root || !Usable(object) || !object.activeInHierarchy()) return false;
    const Canvas* c = root->GetComponent<Canvas>();
    return c->enabled() && EffectiveAlpha(object) > 0;
}

bool UiModule::ReceivesPresses(const SceneObject& object) const {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (const auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) return false;
    return Visible(object);
}

SceneObject* UiModule::Raycast(glm::vec2 pixel) const {
    Traverse();
    // Later in drawing order is on top.
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        const Node& n = *it;
        if (n.pixels.Contains(pixel) && TakesPresses(n)) return n.object;
    }
    return nullptr;
}

// ---- drawing ----------------------------------------------------------------------------

const DrawList& UiModule::canvasDrawList() const {
    if (canvasStale_) BuildCanvas();
    return canvasList_;
}

const DrawList& UiModule::BuildCanvasDrawList() {
    BuildCanvas();
    return canvasList_;
}

void UiModule::BuildCanvas() const {
    canvasStale_ = false;
    canvasList_.clear();
    Traverse();
    // Tints of the selectables' target graphics, by state.
    std::vector<std::pair<const Graphic*, glm::vec4>> tints;
    for (const Node& n : nodes_) {
        const Graphic* own = nullptr;
        for (std::uint32_t k = 0; k < n.partCount && !own; ++k)
            if (parts_[n.firstPart + k]->uiKind() == UiElement::Kind::Graphic)
                own = static_cast<const Graphic*>(parts_[n.firstPart + k]);
        for (std::uint32_t k = 0; k < n.partCount; ++k) {
            const UiElement* u = parts_[n.firstPart + k];
            if (u->uiKind() != UiElement::Kind::Selectable || !u->enabled()) continue;
            const auto* s = static_cast<const Selectable*>(u);
            const Graphic* g = s->targetGraphic.Get();
            if (!g) g = own;
            if (!g) continue;
            const bool interactable = s->interactable && n.groupsAllow;
            tints.emplace_back(g, s->TintFor(interactable, pressed_.Get() == s, selected_.Get() == n.object));
        }
    }
    for (const Node& n : nodes_) {
        for (std::uint32_t k = 0; k < n.partCount; ++k) {
            const UiElement* u = parts_[n.firstPart + k];
            if (u->uiKind() != UiElement::Kind::Graphic || !u->enabled()) continue;
            const auto* g = static_cast<const Graphic*>(u);
            const float a = n.alpha * std::clamp(g->rendererAlpha, 0.f, 1.f);
            if (a <= 0) continue;
            glm::vec4 tint(1.f);
            for (const auto& [tg, t] : tints)
                if (tg == g) tint = t;
            tint.a *= a;
            g->Emit(canvasList_, n.pixels, tint, n.scale);
        }
    }
}

void UiModule::Render() {
    canvasStale_ = true;
    TrackFocusShown();
}

void UiModule::BeginGui() {
    GUI::ResetState();
    currentGui_.clear();
    guiOpen_ = true;
}

void UiModule::EndGui() {
    lastGui_ = std::move(currentGui_);
    currentGui_.clear();
    guiOpen_ = false;
}

void UiModule::RecordGui(DrawCommand command) {
    if (!guiOpen_) {  // created in the middle of a pass
        currentGui_.clear();
        guiOpen_ = true;
    }
    currentGui_.push_back(std::move(command));
}

void UiModule::OnSceneUnloaded() {
    selected_.Reset();
    cameFrom_.Reset();
    cameTo_.Reset();
    focusShownFrame_ = -1;
    pressed_.Reset();
    axisHeld_ = false;
}

// ---- selection ------------------------------------------------------------------------------

void UiModule::SetSelected(SceneObject* object) { Select(object, false); }

void UiModule::Select(SceneObject* object, bool byPlayer) {
    SceneObject* old = selected_.Get();
    if (old == object) return;
    selected_ = Ref<SceneObject>(object);
    focusShownFrame_ = -1;
    TrackFocusShown();
    // A direction held from before (steering something else) does not walk the
    // focus off a widget that was just given it; a new push does.
    // Focus moved in a frame of the player's (a widget's handler, the back
    // key closing a page) answers that press: only a screen coming up by
    // itself (a timer, the end of a round) waits out the settle.
    focusByCode_ = !byPlayer && actingForPlayer_ == 0 && !Engine::Get().input().anyPressThisFrame();
    if (!byPlayer) directionStale_ = HeldDirection() != glm::vec2(0.f);
    // Guarded like every handler of game code (see GuardedCall).
    if (old)
        for (auto* s : old->GetComponents<Selectable>())
            GuardedCall("OnDeselected", s->name(), [s] { s->OnDeselected(); });
    if (object && selected_.Get() == object)
        for (auto* s : object->GetComponents<Selectable>())
            GuardedCall("OnSelected", s->name(), [s] { s->OnSelected(); });
}

InputField* UiModule::editing() const {
    SceneObject* o = selected_.Get();
    if (!o) return nullptr;
    InputField* f = o->GetComponent<InputField>();
    return f && f->isFocused() ? f : nullptr;
}

// A node that takes presses at its place: a selectable or a raycast-target
// graphic, under no group that lets presses through.
bool UiModule::TakesPresses(const Node& n) const {
    if (!n.blocks) return false;
    for (std::uint32_t k = 0; k < n.partCount; ++k) {
        const UiElement* u = parts_[n.firstPart + k];
        if (!u->enabled()) continue;
        if (u->uiKind() == UiElement::Kind::Selectable ||
            (u->uiKind() == UiElement::Kind::Graphic && static_cast<const Graphic*>(u)->raycastTarget))
            return true;
    }
    return false;
}

std::vector<Selectable*> UiModule::NavigationCandidates() const {
    std::vector<Selectable*> out;
    Traverse();
    // A widget whose centre a layer drawn over it covers (a page's veil over
    // what is behind it) is out of reach of the pointer, and so of the keys.
    const auto covered = [&](std::size_t i) {
        const glm::vec2 c = nodes_[i].pixels.center();
        for (std::size_t j = i + 1; j < nodes_.size(); ++j) {
            const Node& over = nodes_[j];
            if (!over.pixels.Contains(c) || !TakesPresses(over)) continue;
            bool inside = false;  // its own parts (face, caption) do not hide it
            for (const SceneObject* o = over.object; o && !inside; o = o->parent()) inside = o == nodes_[i].object;
            if (!inside) return true;
        }
        return false;
    };
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        if (n.alpha <= 0) continue;
        for (std::uint32_t k = 0; k < n.partCount; ++k)
            if (parts_[n.firstPart + k]->uiKind() == UiElement::Kind::Selectable) {
                auto* s = static_cast<Selectable*>(parts_[n.firstPart + k]);
                if (s->IsInteractable() && !covered(i)) out.push_back(s);
            }
    }
    return out;
}

bool UiModule::Navigate(glm::vec2 dir) {
    SceneObject* from = selected_.Get();
    if (glm::length(dir) <= 0) return false;
    if (!from || !Visible(*from)) {
        // Nothing focused yet (a mouse or keyboard player): the first press
        // of a direction focuses the top-left widget, so keys alone can
        // reach every screen.
        Selectable* first = nullptr;
        Rect firstRect;
        for (Selectable* s : NavigationCandidates()) {
            const auto r = ScreenRect(s->sceneObject());
            if (!r) continue;
            if (!first || r->y < firstRect.y - 0.5f || (std::fabs(r->y - firstRect.y) <= 0.5f && r->x < firstRect.x)) {
                first = s;
                firstRect = *r;
            }
        }
        if (!first) return false;
        Select(&first->sceneObject(), true);
        return true;
    }
    const auto fromRect = ScreenRect(*from);
    if (!fromRect) return false;
    const std::vector<Selectable*> candidates = NavigationCandidates();
    // The way back goes where the focus came from: a step and its opposite
    // cancel out, whatever else lies near that way.
    if (cameTo_.Get() == from && dir == -cameDir_)
        for (Selectable* s : candidates)
            if (&s->sceneObject() == cameFrom_.Get()) {
                Select(&s->sceneObject(), true);
                Came(from, s->sceneObject(), dir);
                return true;
            }
    const Along way(dir);
    const Along::Spans src = way.Of(*fromRect);
    Selectable* best = nullptr;
    Along::Spans bestSpans{};
    for (Selectable* s : candidates) {
        if (&s->sceneObject() == from) continue;
        const auto r = ScreenRect(s->sceneObject());
        if (!r) continue;
        const Along::Spans c = way.Of(*r);
        if (!Along::Candidate(src, c)) continue;
        // Sideways the focus stays in its row: a widget of another row is
        // reached up or down, not by a jump across.
        if (way.horizontal && !Along::InBeam(src, c)) continue;
        if (!best || way.Better(src, c, bestSpans)) {
            best = s;
            bestSpans = c;
        }
    }
    if (!best) return false;
    Select(&best->sceneObject(), true);
    Came(from, best->sceneObject(), dir);
    return true;
}

void UiModule::Came(SceneObject* from, SceneObject& to, glm::vec2 dir) {
    cameFrom_ = Ref<SceneObject>(from);
    cameTo_ = Ref<SceneObject>(&to);
    cameDir_ = dir;
}

glm::vec2 UiModule::HeldDirection() const {
    const InputState& in = Engine::Get().input();
    const float h = in.GetAxis("Horizontal"), v = in.GetAxis("Vertical");
    if (std::max(std::fabs(h), std::fabs(v)) < axisThreshold) return glm::vec2(0.f);
    if (std::fabs(h) >= std::fabs(v)) return {h > 0 ? 1.f : -1.f, 0};
    return {0, v > 0 ? -1.f : 1.f};  // axis up is +, screen up is -y
}

void UiModule::ProcessNavigation(float dt) {
    InputState& in = Engine::Get().input();
    const std::uint64_t frame = Engine::Get().time().frame;
    glm::vec2 dir{0.f};
    bool edge = true;
    if (in.GetKeyDown(Key::Left)) dir = {-1, 0};
    else if (in.GetKeyDown(Key::Right)) dir = {1, 0};
    else if (in.GetKeyDown(Key::Up)) dir = {0, -1};
    else if (in.GetKeyDown(Key::Down)) dir = {0, 1};
    else {
        edge = false;
        dir = HeldDirection();
    }
    bool move = false;
    if (dir == glm::vec2(0.f) || edge) directionStale_ = false;
    if (dir == glm::vec2(0.f)) {
        axisHeld_ = false;
    } else if (directionStale_) {
        axisHeld_ = false;
    } else if (edge || !axisHeld_ || dir != heldDir_) {
        move = true;
        axisHeld_ = true;
        heldDir_ = dir;
        repeatTimer_ = repeatDelay;
    } else {
        repeatTimer_ -= dt;
        if (repeatTimer_ <= 0) {
            move = true;
            repeatTimer_ += repeatInterval;
            if (repeatTimer_ <= 0) repeatTimer_ = repeatInterval;
        }
    }
    if (move) Navigate(dir);

    if (in.GetButtonDown("Fire1") || in.GetKeyDown(Key::Enter) || in.GetKeyDown(Key::Space)) {
        // Only a press that began after the widget was shown with the focus
        // submits: a key struck for the scene as a screen takes the focus in
        // that same frame (built, or given it, before this step) is not a
        // choice made on that screen.
        // A screen that takes the focus by itself waits a reaction time
        // more: a press that soon was meant for what came before it.
        SceneObject* o = selected_.Get();
        const bool shownBefore = focusShownFrame_ >= 0 && focusShownFrame_ < static_cast<std::int64_t>(frame);
        if (o && Visible(*o) && shownBefore && Settled()) {
            bool submitted = false;
            for (auto* s : o->GetComponents<Selectable>())
                if (s->IsInteractable()) {
                    submitted = true;
                    ActingForThePlayer acting(*this);
                    GuardedCall("OnSubmit", s->name(), [s] { s->OnSubmit(); });
                }
            // The press is the interface's now: whatever the submit brought
            // back (a resumed scene, a new one) must not take it as its own.
            if (submitted) ConsumeSubmitKeys(in);
        }
    }
}

void UiModule::ConsumeSubmitKeys(InputState& in) {
    for (Key k : {Key::Enter, Key::Space, Key::LeftCtrl})
        if (in.GetKeyDown(k)) in.Consume(k);
    if (in.padDown(GamepadButton::A)) in.Consume(GamepadButton::A);
}

bool UiModule::Settled() const {
    return !focusByCode_ || Engine::Get().time().realTime - focusShownAt_ >= submitSettle - 1e-6;
}

bool UiModule::FocusSettled() const {
    SceneObject* o = selected_.Get();
    return o && Visible(*o) && focusShownFrame_ >= 0 && Settled();
}

void UiModule::TrackFocusShown() {
    SceneObject* o = selected_.Get();
    if (!o || !Visible(*o)) {
        focusShownFrame_ = -1;
        return;
    }
    if (focusShownFrame_ >= 0) return;
    focusShownFrame_ = static_cast<std::int64_t>(Engine::Get().time().frame);
    focusShownAt_ = Engine::Get().time().realTime;
}

// ---- the pointer -------------------------------------------------------------------------------

void UiModule::Pointer(bool& consumed) {
    Engine* e = Engine::Current();
    InputState& in = e->input();
    TrackFocusShown();
    const float sh = static_cast<float>(e->screenHeight());
    const glm::vec2 p{in.pointerPosition().x, sh - in.pointerPosition().y};

    if (in.pointerDown() && !consumed) {
        pressed_.Reset();
        if (SceneObject* hit = Raycast(p)) {
            consumed = true;
            Selectable* s = hit->GetComponentInParent<Selectable>();
            if (s && s->IsInteractable()) {
                pressed_ = Ref<Selectable>(s);
                Select(&s->sceneObject(), true);
            }
        } else {
            Select(nullptr, true);  // a press elsewhere takes the focus away
        }
    }
    if (in.pointerUp()) {
        if (Selectable* s = pressed_.Get()) {
            pressed_.Reset();
            SceneObject* hit = Raycast(p);
            Selectable* under = hit ? hit->GetComponentInParent<Selectable>() : nullptr;
            if (under == s && s->IsInteractable())
            {
                ActingForThePlayer acting(*this);
                GuardedCall("OnPointerClick", s->name(), [s] { s->OnPointerClick(); });
            }
        }
    }

    if (InputField* f = editing()) {
        if (!f->IsInteractable()) {
            SetSelected(nullptr);
        } else {
            // While editing, keys are letters: no navigation, no submit.
            GuardedCall("typing", f->name(), [&] {
                f->ProcessTyping(in.inputString(), in.GetKeyDown(Key::Backspace), in.GetKeyDown(Key::Enter));
            });
            // Every key struck while editing is a letter or an edit (the
            // Enter that ends it too): none of them is the components'.
            in.ConsumeAllDown();
            axisHeld_ = false;
            return;
        }
    }
    ProcessNavigation(e->time().unscaledDelta);
}

// ---- static access ------------------------------------------------------------------------------

SceneObject* EventSystem::currentSelectedGameObject() {
    UiModule* ui = UiModule::Get();
    return ui ? ui->selected() : nullptr;
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    if (UiModule* ui = UiModule::Get()) ui->SetSelected(object);
}

}  // namespace platform
