/*
 * Lights join the RenderScene list in OnEnable and leave it in OnDisable, and sun() picks from
 * that list, while the ambient colour is stored on the same scene object.
 */
#include "platform/render/Light.h"

#include "platform/core/Transform.h"
#include "platform/render/RenderScene.h"

namespace platform {

glm::vec3 Light::direction() const { return transform().forward(); }

Light* Light::sun() {
    // No scene and no enabled light both give null, so callers must test the result.
    auto* s = RenderScene::Find();
    if (!s) return nullptr;
    for (const auto& l : s->lights())
        if (l && l->IsActiveAndEnabled()) return l.Get();
    return nullptr;
}

void Light::OnEnable() { RenderScene::Get().Add(*this); }

void Light::OnDisable() {
    if (auto* s = RenderScene::Find()) s->Remove(*this);
}

glm::vec3 RenderSettings::ambientLight() { return RenderScene::Get().ambientLight; }
void RenderSettings::SetAmbientLight(const glm::vec3& c) { RenderScene::Get().ambientLight = c; }

}  // namespace platform
