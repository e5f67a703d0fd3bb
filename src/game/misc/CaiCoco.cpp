/*
 * Drops one coconut at the ball's position when the ball enters the trigger, reports the trophy
 * and destroys the trigger's object.
 */
#include "game/misc/CaiCoco.h"

#include "game/Tags.h"
#include "game/managers/TrofeuManager.h"
#include "game/misc/Gatilho.h"

namespace zalvora {

void CaiCoco::OnTriggerEnter(platform::Collider& other) {
    platform::SceneObject& quem = ObjetoQueEntrou(other);
    if (!caiuCoco && quem.CompareTag(tags::kBola)) FazerCairCoco(quem.transform().position());
}

void CaiCoco::FazerCairCoco(const glm::vec3& pos) {
    // Raised before anything else, so a further entry cannot drop a second coconut. The trophy is
    // reported even when there is no template.
    caiuCoco = true;
    if (platform::SceneObject* tpl = coco.Get()) platform::SceneObject::Instantiate(*tpl, pos, glm::quat(1, 0, 0, 0));
    DesbloquearConquista();
    platform::SceneObject::Destroy(sceneObject());
}

// Not kept in the player record: the achievements service alone holds it.
void CaiCoco::DesbloquearConquista() { TrofeuManager::ReportarTrofeu(TrofeusEnum::CAI_COCO); }

}  // namespace zalvora
