#pragma once
// The overlay over the match. So far only what the match itself needs: the
// player record taken before the first frame (which loads the stored options
// and applies them), the revive panel shown and hidden by the match
// controller, and the goal hook.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace zalvora {

class PlayerInfo;

class HUD final : public platform::Component {
public:
    platform::Ref<platform::SceneObject> panelReviver;
    platform::Ref<platform::SceneObject> btSimReviver;
    platform::Ref<platform::SceneObject> btNaoReviver;
    std::shared_ptr<PlayerInfo> playerInfo;

    void Start() override;

    void MostrarPanelReviver();
    void OcultarPanelReviver();
    void DesativarBotoesReviver();
    void FoiGol() {}
};

}  // namespace zalvora
