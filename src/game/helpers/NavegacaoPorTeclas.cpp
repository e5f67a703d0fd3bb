#include "game/helpers/NavegacaoPorTeclas.h"

#include "game/GameInfo.h"
#include "platform/input/Input.h"
#include "platform/ui/UiModule.h"

namespace zalvora {

void NavegacaoPorTeclas::Update() {
    platform::SceneObject* atual = platform::EventSystem::currentSelectedGameObject();
    if (atual == ultimoUIselecionado.Get()) return;
    // The first focus, a focus lost, or a move made by code is silent. The
    // focus is followed without a gamepad too, so the keyboard's first move
    // (the one that makes it count as one) already clicks.
    if (GameInfo::UsandoGamepad() && ultimoUIselecionado && atual && platform::Input::anyKeyDown())
        if (platform::AudioSource* s = som.Get()) s->Play();
    ultimoUIselecionado = atual;
}

}  // namespace zalvora
