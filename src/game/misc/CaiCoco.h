#pragma once
// A trigger in a palm's crown: the first time the kicked ball enters it, a
// coconut drops where the ball is, the coconut trophy is reported and the
// trigger goes away (one coconut per load of the scene).
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace zalvora {

class CaiCoco final : public platform::Component {
public:
    platform::Ref<platform::SceneObject> coco;  // template; may be none
    bool caiuCoco = false;

    void OnTriggerEnter(platform::Collider& other) override;

private:
    void FazerCairCoco(const glm::vec3& pos);
    void DesbloquearConquista();
};

}  // namespace zalvora
