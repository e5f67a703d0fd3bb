/*
 * Overrides the facade's virtual methods so that the revive flow runs without any ad object.
 * ShowRewarded reports the close at once, inside the call, and TemRewarded applies the same
 * waiting interval as the base class.
 */
#include "game/ads/AnunciosHelperEditorProxy.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace zalvora {

void AnunciosHelperEditorProxy::Awake() {
    if (instance) {
        platform::SceneObject::Destroy(sceneObject());
    } else {
        instance = this;
        platform::SceneObject::KeepAlive(sceneObject());
    }
    platform::Log::Write("Criado proxy da classe AnunciosHelper");
}

void AnunciosHelperEditorProxy::RequestRewarded(TipoAnuncioRewarded) {}

bool AnunciosHelperEditorProxy::TemRewarded(TipoAnuncioRewarded) {
    return Agora() > tempoUltimoReward + static_cast<float>(intervaloEntreRewardedsReviver);
}

void AnunciosHelperEditorProxy::ShowRewarded(TipoAnuncioRewarded) {
    // Stamped before the event, so a listener that asks TemRewarded already sees the interval
    // running.
    tempoUltimoReward = Agora();
    AoFecharRewarded.Invoke();
}

bool AnunciosHelperEditorProxy::TemRecompensa(TipoAnuncioRewarded) { return true; }

}  // namespace zalvora
