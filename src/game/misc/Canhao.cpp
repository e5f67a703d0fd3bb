/*
 * Fires a cannon once, when the ball enters its trigger. Disparar gives smoke, sound and a
 * cannonball, then kicks the barrel's pitch back, and AnimarCanhao turns it frame by frame to the
 * angle Start recorded.
 */
#include "game/misc/Canhao.h"

#include "game/Tags.h"
#include "game/misc/Gatilho.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"

namespace zalvora {

void Canhao::Start() {
    if (platform::Transform* barrel = canhao.Get()) {
        // Rest pitch, taken before any recoil; the animation stops on it.
        xInicial = barrel->eulerAngles().x;
        audioSrc = barrel->sceneObject().GetComponent<platform::AudioSource>();
    }
}

void Canhao::OnTriggerEnter(platform::Collider& other) {
    if (!disparou && ObjetoQueEntrou(other).CompareTag(tags::kBola)) Disparar();
}

void Canhao::Disparar() {
    // Nothing here clears it, so later entries are ignored.
    disparou = true;
    if (fumaca) fumaca->Emit(5);
    if (audioSrc) audioSrc->Play();
    platform::Transform* barrel = canhao.Get();
    platform::SceneObject* bala = balaDeCanhao.Get();
    if (bala && pontaDoCanhao && barrel) {
        platform::SceneObject& tiro =
            platform::SceneObject::Instantiate(*bala, pontaDoCanhao->position(), glm::quat(1, 0, 0, 0));
        if (auto* rb = tiro.GetComponent<platform::RigidBody>())
            rb->AddForce(barrel->forward() * kForcaDoTiro, platform::ForceMode::Force);
    }
    // The recoil needs only the barrel; a missing template or muzzle skips just the shot.
    if (!barrel) return;
    const glm::vec3 e = barrel->eulerAngles();
    barrel->SetEulerAngles({e.x - kRecuo, e.y, e.z});
    StartSequence(AnimarCanhao());
}

// A rest pitch below the recoil reads back just under 360 after the kick, which
// is not less than the rest pitch: the barrel snaps back at once.
platform::Sequence Canhao::AnimarCanhao() {
    // The barrel is fetched again each frame, so the loop ends if it has gone.
    while (platform::Transform* barrel = canhao.Get()) {
        const glm::vec3 e = barrel->eulerAngles();
        if (e.x >= xInicial) {
            barrel->SetEulerAngles({xInicial, e.y, e.z});
            co_return;
        }
        // Recovers kRecuo degrees per second, the same amount the kick took away, so the return
        // lasts about one second whatever its value.
        barrel->SetEulerAngles({e.x + kRecuo * platform::Time::deltaTime(), e.y, e.z});
        co_await platform::EndOfFrame();
    }
}

}  // namespace zalvora
