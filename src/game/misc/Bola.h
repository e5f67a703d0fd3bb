#pragma once
// The ball: takes the player's kick (press on the ball and release over the
// aim point, or the gamepad aim point and "Fire1"), gives it one push with a
// little scatter and spin, watches whether it has lost its way, glides it
// back to its spot between kicks, sounds its contacts and breaks on rocks.
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"

namespace zalvora {

class Bola final : public platform::Component {
public:
    platform::Ref<platform::Camera> cam;
    std::int32_t forcaDoChute = 0;
    platform::Ref<platform::Transform> sombra;
    std::shared_ptr<const platform::AudioClip> somAreia;
    std::shared_ptr<const platform::AudioClip> somColisao;
    platform::Ref<platform::SceneObject> cocoQuebrado;  // template of the broken ball
    platform::Ref<platform::SceneObject> miraGamepad;
    glm::vec2 limitesMiraGamepadMax{0.0f};
    glm::vec2 limitesMiraGamepadMin{0.0f};
    float velMiraGamepad = 3;
    platform::Ref<platform::Transform> setaGamepad;
    platform::Ref<platform::SceneObject> miraUI;  // the on-screen aim marker
    bool chutou = false;
    bool perdeuRumo = false;
    bool podeChutar = false;
    bool verificarRumo = false;
    bool iniciouSwipe = false;
    glm::vec3 posInicial{0.0f};
    glm::quat rotInicial{1, 0, 0, 0};
    platform::Ref<platform::RigidBody> rb;
    platform::Ref<platform::AudioSource> audioSrc;

    bool Chutou() const { return chutou; }
    bool PerdeuRumo() const { return perdeuRumo; }
    platform::Sequence Resetar();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

private:
    void EfetivarChute(glm::vec3 dir);
    platform::Sequence VerificarStatus();
    platform::Sequence DelayDoInicio();
    void QuebrarCoco();
    void DesbloquearConquista();
    bool PanelReviverAtivo() const;
    void MostrarMira(bool visivel);
};

}  // namespace zalvora
