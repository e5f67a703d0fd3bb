#pragma once
// The goalkeeper: watches the ball, guesses a side (sure of a repeated side,
// otherwise following the ball 4 times in 10), plays a dive clip and throws
// its body with one push; a touch of the ball is a save that pushes the ball
// back. Between kicks the match controller runs its reset (a roll back).
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/physics/RigidBody.h"

namespace zalvora {

class Bola;

class Goleiro final : public platform::Component {
public:
    platform::Ref<Bola> bola;
    platform::Ref<platform::Transform> maoEsquerda;
    platform::Ref<platform::Transform> colliderMaoEsquerda;
    platform::Ref<platform::Transform> maoDireita;
    platform::Ref<platform::Transform> colliderMaoDireita;
    platform::Ref<platform::Transform> coluna;
    platform::Ref<platform::Transform> colliderColuna;
    platform::Ref<platform::Transform> centroDeMassa;
    std::int32_t velocidadeDosBracos = 5;
    platform::Ref<platform::Animation> animacao;
    bool defendendo = false;
    glm::vec3 posInicial{0.0f};
    glm::quat rotInicial{1, 0, 0, 0};
    bool defendeu = false;
    std::int32_t memoriaDirChute = 0;
    platform::Ref<platform::RigidBody> rb;
    platform::Ref<platform::AudioSource> audioSrc;

    platform::Sequence Resetar();
    bool Defendeu() const { return defendeu; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

private:
    void Defender(glm::vec3 dir);
    platform::Sequence Animar(std::string nomeAnimacao);
};

}  // namespace zalvora
