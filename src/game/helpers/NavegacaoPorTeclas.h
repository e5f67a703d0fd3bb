#pragma once
// The click of keyboard and gamepad navigation: when a key or button press
// moves the selection focus to another widget, the click sounds. Present
// only when a gamepad was connected at its first frame; otherwise it
// removes itself for the rest of its scene.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace zalvora {

class NavegacaoPorTeclas final : public platform::Component {
public:
    platform::Ref<platform::SceneObject> ultimoUIselecionado;
    platform::Ref<platform::AudioSource> som;

    void Start() override;
    void Update() override;
};

}  // namespace zalvora
