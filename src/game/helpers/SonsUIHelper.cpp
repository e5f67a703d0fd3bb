/*
 * Keeps one sound player alive across scenes and plays its sources on request. Awake registers the
 * first component as the instance, and the static calls reach its sources through Tocar.
 */
#include "game/helpers/SonsUIHelper.h"

#include "game/ClassWideState.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace zalvora {

platform::Ref<SonsUIHelper> SonsUIHelper::instance;

namespace {
const ClassWideReset kReset{&SonsUIHelper::ResetClassWide};
}

SonsUIHelper* SonsUIHelper::GetInstance() {
    if (!instance) platform::Log::Write("SonsUIHelper nao tem instance");
    return instance.Get();
}

void SonsUIHelper::Awake() {
    if (instance) {
        platform::SceneObject::Destroy(sceneObject());
        return;
    }
    instance = this;
    platform::SceneObject::KeepAlive(sceneObject());
}

// Takes a pointer to member, so one body serves all six sounds; a source not set stays silent.
void SonsUIHelper::Tocar(platform::Ref<platform::AudioSource> SonsUIHelper::*fonte) {
    // Silent, and without a log line, while there is no player.
    SonsUIHelper* s = instance.Get();
    if (!s) return;
    if (platform::AudioSource* src = (s->*fonte).Get()) src->Play();
}

}  // namespace zalvora
