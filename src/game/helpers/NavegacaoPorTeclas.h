#pragma once
// The click of keyboard and gamepad navigation: when a key or button press
// moves the selection focus to another widget, the click sounds. It stays
// for the whole scene, silent while nothing counts as a gamepad: the
// keyboard becomes one only at its first aim key, after the scene began.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace zalvora {

class NavegacaoPorTeclas final : public platform::Component {
public:
    platform::Ref<platform::SceneObject> ultimoUIselecionado;
    platform::Ref<platform::AudioSource> som;

    void Update() override;
};

}  // namespace zalvora
