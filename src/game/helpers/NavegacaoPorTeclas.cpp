#include "game/helpers/NavegacaoPorTeclas.h"

#include "game/GameInfo.h"
#include "platform/input/Input.h"
#include "platform/ui/UiModule.h"

namespace zalvora {

void NavegacaoPorTeclas::Start() {
    if (!GameInfo::UsandoGamepad()) platform::SceneObject::Destroy(*this);
}

void NavegacaoPorTeclas::Update() {
    if (!GameInfo::UsandoGamepad()) return;
    platform::SceneObject* atual = platform::EventSystem::currentSelectedGameObject();
    if (atual == ultimoUIselecionado.Get()) return;
    // The first focus, a focus lost, or a move made by code is silent.
    if (ultimoUIselecionado && atual && platform::Input::anyKeyDown())
        if (platform::AudioSource* s = som.Get()) s->Play();
    ultimoUIselecionado = atual;
}

}  // namespace zalvora
