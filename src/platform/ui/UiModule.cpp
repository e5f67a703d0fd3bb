#include "platform/ui/UiModule.h"

#include <algorithm>
#include <cmath>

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

float ScaleOf(const SceneObject& canvasObject) {
    const Engine& e = Engine::Get();
    if (auto* s = canvasObject.GetComponent<CanvasScaler>(); s && s->enabled())
        return s->ScaleFactor(e.screenWidth(), e.screenHeight());
    return 1.f;
}

Rect CanvasArea(float scale) {
    const Engine& e = Engine::Get();
    return Rect(0, 0, static_cast<float>(e.screenWidth()) / scale, static_cast<float>(e.screenHeight()) / scale);
}

Rect ToPixels(const Rect& r, float scale) {
    const float sh = static_cast<float>(Engine::Get().screenHeight());
    return Rect(r.x * scale, sh - (r.y + r.height) * scale, r.width * scale, r.height * scale);
}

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
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &object; o != root; o = o->parent()) chain.push_back(o);
    Rect r = CanvasArea(ScaleOf(*root));
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (const auto* rt = (*it)->GetComponent<RectTransform>()) r = rt->RectIn(r);
    return r;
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
        if (!n.blocks || !n.pixels.Contains(pixel)) continue;
        for (std::uint32_t k = 0; k < n.partCount; ++k) {
            const UiElement* u = parts_[n.firstPart + k];
            if (!u->enabled()) continue;
            if (u->uiKind() == UiElement::Kind::Selectable ||
                (u->uiKind() == UiElement::Kind::Graphic && static_cast<const Graphic*>(u)->raycastTarget))
                return n.object;
        }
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

void UiModule::Render() { canvasStale_ = true; }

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
    pressed_.Reset();
    axisHeld_ = false;
}

// ---- selection ------------------------------------------------------------------------------

void UiModule::SetSelected(SceneObject* object) {
    SceneObject* old = selected_.Get();
    if (old == object) return;
    selected_ = Ref<SceneObject>(object);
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

std::vector<Selectable*> UiModule::NavigationCandidates() const {
    std::vector<Selectable*> out;
    Traverse();
    for (const Node& n : nodes_) {
        if (n.alpha <= 0) continue;
        for (std::uint32_t k = 0; k < n.partCount; ++k)
            if (parts_[n.firstPart + k]->uiKind() == UiElement::Kind::Selectable) {
                auto* s = static_cast<Selectable*>(parts_[n.firstPart + k]);
                if (s->IsInteractable()) out.push_back(s);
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
        SetSelected(&first->sceneObject());
        return true;
    }
    const auto fromRect = ScreenRect(*from);
    if (!fromRect) return false;
    dir = glm::normalize(dir);
    const glm::vec2 c = fromRect->center();
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : NavigationCandidates()) {
        if (&s->sceneObject() == from) continue;
        const auto r = ScreenRect(s->sceneObject());
        if (!r) continue;
        const glm::vec2 d = r->center() - c;
        const float along = glm::dot(dir, d);
        if (along <= 0) continue;
        // Nearest first, and straight ahead before off to the side.
        const float score = along / glm::dot(d, d);
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (!best) return false;
    SetSelected(&best->sceneObject());
    return true;
}

void UiModule::ProcessNavigation(float dt) {
    const InputState& in = Engine::Get().input();
    glm::vec2 dir{0.f};
    bool edge = true;
    if (in.GetKeyDown(Key::Left)) dir = {-1, 0};
    else if (in.GetKeyDown(Key::Right)) dir = {1, 0};
    else if (in.GetKeyDown(Key::Up)) dir = {0, -1};
    else if (in.GetKeyDown(Key::Down)) dir = {0, 1};
    else {
        edge = false;
        const float h = in.GetAxis("Horizontal"), v = in.GetAxis("Vertical");
        if (std::max(std::fabs(h), std::fabs(v)) >= axisThreshold) {
            if (std::fabs(h) >= std::fabs(v)) dir = {h > 0 ? 1.f : -1.f, 0};
            else dir = {0, v > 0 ? -1.f : 1.f};  // axis up is +, screen up is -y
        }
    }
    bool move = false;
    if (dir == glm::vec2(0.f)) {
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
        if (SceneObject* o = selected_.Get(); o && Visible(*o))
            for (auto* s : o->GetComponents<Selectable>())
                if (s->IsInteractable()) GuardedCall("OnSubmit", s->name(), [s] { s->OnSubmit(); });
    }
}

// ---- the pointer -------------------------------------------------------------------------------

void UiModule::Pointer(bool& consumed) {
    Engine* e = Engine::Current();
    const InputState& in = e->input();
    const float sh = static_cast<float>(e->screenHeight());
    const glm::vec2 p{in.pointerPosition().x, sh - in.pointerPosition().y};

    if (in.pointerDown() && !consumed) {
        pressed_.Reset();
        if (SceneObject* hit = Raycast(p)) {
            consumed = true;
            Selectable* s = hit->GetComponentInParent<Selectable>();
            if (s && s->IsInteractable()) {
                pressed_ = Ref<Selectable>(s);
                SetSelected(&s->sceneObject());
            }
        } else {
            SetSelected(nullptr);  // a press elsewhere takes the focus away
        }
    }
    if (in.pointerUp()) {
        if (Selectable* s = pressed_.Get()) {
            pressed_.Reset();
            SceneObject* hit = Raycast(p);
            Selectable* under = hit ? hit->GetComponentInParent<Selectable>() : nullptr;
            if (under == s && s->IsInteractable())
                GuardedCall("OnPointerClick", s->name(), [s] { s->OnPointerClick(); });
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
