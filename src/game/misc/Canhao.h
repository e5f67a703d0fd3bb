#pragma once
// The cannon on the beach: the kicked ball touching its trigger fires it,
// once per load of the scene: smoke, the shot, a recoil of the barrel that
// returns at 10 degrees a second, and a cannonball pushed along the barrel.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/render/ParticleSystem.h"

namespace zalvora {

class Canhao final : public platform::Component {
public:
    platform::Ref<platform::Transform> canhao;         // the barrel
    platform::Ref<platform::SceneObject> balaDeCanhao;  // template, tagged "Bola de Canhao"
    platform::Ref<platform::Transform> pontaDoCanhao;  // the muzzle
    platform::Ref<platform::ParticleSystem> fumaca;    // may be none
    float xInicial = 0;                                 // the barrel's rest pitch, degrees in [0, 360)
    bool disparou = false;
    platform::Ref<platform::AudioSource> audioSrc;

    static constexpr float kForcaDoTiro = 1400;
    static constexpr float kRecuo = 10;  // degrees, and degrees per second on the way back

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    void Disparar();
    platform::Sequence AnimarCanhao();
};

}  // namespace zalvora
