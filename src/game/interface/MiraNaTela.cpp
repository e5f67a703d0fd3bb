/*
 * Converts the object's pixel position into canvas units in the late update.
 */
#include "game/interface/MiraNaTela.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"

namespace zalvora {

void MiraNaTela::LateUpdate() {
    auto* rt = GetComponent<platform::RectTransform>();
    if (!rt) return;
    platform::UiModule* ui = platform::UiModule::Get();
    const float escala = ui ? ui->CanvasScale(sceneObject()) : 1.f;
    const glm::vec3 p = transform().position();
    // At scale 2, pixel (400, 300) becomes (200, 150); a scale of 0 or less divides by 1.
    rt->anchoredPosition = glm::vec2(p.x, p.y) / (escala > 0 ? escala : 1.f);
}

}  // namespace zalvora
