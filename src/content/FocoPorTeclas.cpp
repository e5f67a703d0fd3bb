/*
 * Each frame, while no visible widget is selected, a navigation press selects the first usable
 * entry of the candidate list.
 */
#include "content/FocoPorTeclas.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UiModule.h"

namespace content {
namespace {
bool NavigationPressed() {
    using platform::Input;
    using platform::Key;
    for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Enter, Key::Space, Key::Tab})
        if (Input::GetKeyDown(k)) return true;
    if (Input::GetButtonDown("Fire1")) return true;
    // Axes are levels, not presses: a stick held at -0.5 counts on every frame, one at 0.4 never.
    return std::fabs(Input::GetAxis("Horizontal")) >= 0.5f || std::fabs(Input::GetAxis("Vertical")) >= 0.5f;
}
}  // namespace

void FocoPorTeclas::Update() {
    platform::UiModule* ui = platform::UiModule::Get();
    if (!ui) return;
    platform::SceneObject* atual = ui->selected();
    // A selected but hidden widget does not count as focus, so the search goes on.
    if (atual && ui->Visible(*atual)) return;
    if (!NavigationPressed()) return;
    // List order is priority; if no entry qualifies, the selection stays as it was.
    for (const auto& c : candidatos)
        if (platform::Selectable* s = c.Get(); s && s->IsInteractable() && ui->Visible(s->sceneObject())) {
            s->Select();
            return;
        }
}

}  // namespace content
