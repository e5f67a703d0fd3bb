/*
 * Drives the interface from tests by object name. Queries go through FindWidget, which searches
 * the current engine's objects, and then ask the widget's components or the UiModule. Clicks take
 * the widget's screen rectangle from the UiModule and end in ClickAt, which queues pointer events
 * on the engine's input, so their effect shows after a later engine step. With no engine or
 * module, lookups give null, false, zero or empty results.
 */
#include "platform/ui/UiTesting.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiModule.h"

namespace platform::ui_testing {

namespace {
// Has static lifetime because the draw list getters return it by reference when there is no
// UiModule.
const DrawList kEmpty;
}

SceneObject* FindWidget(std::string_view name) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (const auto& o : e->objects())
        if (!o->isTemplate() && !o->destroyRequested() && o->name() == name) return o.get();
    return nullptr;
}

std::string WidgetText(const SceneObject& w) {
    if (const auto* f = w.GetComponent<InputField>()) return f->text();
    if (const auto* t = w.GetComponent<Text>()) return t->text;
    if (const auto* t = w.GetComponentInChildren<Text>(true)) return t->text;
    return {};
}

std::string WidgetText(std::string_view name) {
    const SceneObject* w = FindWidget(name);
    return w ? WidgetText(*w) : std::string();
}

bool VisibleInHierarchy(std::string_view name) {
    const SceneObject* w = FindWidget(name);
    UiModule* ui = UiModule::Get();
    return w && ui && ui->Visible(*w);
}

bool Interactable(std::string_view name) {
    const SceneObject* w = FindWidget(name);
    if (!w) return false;
    const auto* s = w->GetComponent<Selectable>();
    return s && s->IsInteractable();
}

// Zero also stands for "not found" and "no module", so it does not by itself prove a fade.
float EffectiveAlpha(std::string_view name) {
    const SceneObject* w = FindWidget(name);
    UiModule* ui = UiModule::Get();
    return w && ui ? ui->EffectiveAlpha(*w) : 0.f;
}

void ClickAt(glm::vec2 pixel) {
    Engine* e = Engine::Current();
    if (!e) return;
    // On a screen 600 pixels high, a y of 100 from the top becomes 500 from the bottom.
    const glm::vec2 p{pixel.x, static_cast<float>(e->screenHeight()) - pixel.y};  // input: bottom-left origin
    for (auto type : {InputEvent::Type::PointerMove, InputEvent::Type::PointerDown, InputEvent::Type::PointerUp}) {
        InputEvent ev{type};
        ev.position = p;
        e->input().Queue(std::move(ev));
    }
}

// True means the events were queued, not that the widget reacted: neither visibility nor
// IsInteractable is checked here.
bool Click(const SceneObject& widget) {
    UiModule* ui = UiModule::Get();
    if (!ui) return false;
    const auto r = ui->ScreenRect(widget);
    if (!r) return false;
    ClickAt(r->center());
    return true;
}

bool Click(std::string_view name) {
    const SceneObject* w = FindWidget(name);
    return w && Click(*w);
}

const DrawList& LastGuiDrawList() {
    UiModule* ui = UiModule::Get();
    return ui ? ui->guiDrawList() : kEmpty;
}

const DrawList& CanvasDrawList() {
    UiModule* ui = UiModule::Get();
    return ui ? ui->canvasDrawList() : kEmpty;
}

namespace {
std::vector<std::string> Texts(const DrawList& list) {
    std::vector<std::string> out;
    for (const auto& c : list)
        if (c.kind == DrawCommand::Kind::Text) out.push_back(c.text);
    return out;
}
}  // namespace

std::vector<std::string> LastGuiTexts() { return Texts(LastGuiDrawList()); }
std::vector<std::string> CanvasTexts() { return Texts(CanvasDrawList()); }

}  // namespace platform::ui_testing
