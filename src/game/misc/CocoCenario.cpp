/*
 * Arms the coconut by a timer begun in Start; the first hard enough contact after that replaces it
 * with an instance of its template.
 */
#include "game/misc/CocoCenario.h"

#include <glm/glm.hpp>

#include "platform/physics/Collision.h"

namespace zalvora {

void CocoCenario::Start() { StartSequence(DelayInicial()); }

platform::Sequence CocoCenario::DelayInicial() {
    co_await platform::Seconds(kAtraso);
    iniciou = true;
}

void CocoCenario::OnCollisionEnter(const platform::Collision& collision) {
    // Written as a negated "greater than", so a NaN speed breaks nothing.
    if (!iniciou || quebrou || !(glm::length(collision.relativeVelocity) > kImpactoMinimo)) return;
    quebrou = true;
    if (platform::SceneObject* tpl = cocoQuebrado.Get())
        platform::SceneObject::Instantiate(*tpl, transform().position(), transform().rotation());
    platform::SceneObject::Destroy(sceneObject());
}

}  // namespace zalvora
