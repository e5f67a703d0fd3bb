/*
 * Turns pointer or gamepad input into a single kick and follows the ball until it is put back.
 * Both inputs cast a ray from the camera and hand a unit direction to EfetivarChute, which applies
 * the force, sets chutou and starts VerificarStatus. That sequence, or a break on the rocks, sets
 * perdeuRumo, which other code reads through PerdeuRumo. Resetar clears these flags, glides the
 * ball home and only then allows the next kick.
 */
#include "game/misc/Bola.h"

#include <algorithm>

#include "game/GameInfo.h"
#include "game/HUD.h"
#include "game/Tags.h"
#include "game/managers/GameManager.h"
#include "game/managers/TrofeuManager.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/services/AchievementsService.h"

namespace zalvora {

void Bola::Awake() {
    // The pose at load is the spot Resetar returns to, so the ball must be placed there in the
    // scene.
    posInicial = transform().position();
    rotInicial = transform().rotation();
    audioSrc = GetComponent<platform::AudioSource>();
    rb = GetComponent<platform::RigidBody>();
    if (rb) rb->SetUseGravity(false);  // rests on its spot until kicked
}

void Bola::Start() { StartSequence(DelayDoInicio()); }

// Kicks are refused during the first second, since podeChutar starts false.
platform::Sequence Bola::DelayDoInicio() {
    co_await platform::Seconds(1);
    podeChutar = true;
}

// A missing manager, HUD or panel counts as not active, so it does not block the kick.
bool Bola::PanelReviverAtivo() const {
    GameManager* gm = GameManager::GetInstance();
    const HUD* h = gm ? gm->hud.Get() : nullptr;
    const platform::SceneObject* panel = h ? h->panelReviver.Get() : nullptr;
    return panel && panel->activeInHierarchy();
}

void Bola::MostrarMira(bool visivel) {
    if (platform::SceneObject* m = miraUI.Get()) m->SetActive(visivel);
}

void Bola::Update() {
    // Placed ahead of the early returns below, so the shadow follows the ball in flight and under
    // pointer control too.
    if (sombra) sombra->SetPosition(transform().position() + glm::vec3(0, 0.4f, 0));

    const bool gamepad = GameInfo::UsandoGamepad();
    // The marker follows a switch between the pointer and the gamepad (or
    // the keyboard standing in for one) while the ball waits for its kick.
    if (!gamepad && miraUI && miraUI->activeSelf()) MostrarMira(false);
    if (PanelReviverAtivo() || !gamepad || !GameManager::GetJogando() || !podeChutar || GameManager::FoiGameOver())
        return;
    if (miraUI && !miraUI->activeSelf()) MostrarMira(true);
    platform::SceneObject* mira = miraGamepad.Get();
    platform::Camera* camera = cam.Get();
    if (!mira || !camera) return;

    const float h = platform::Input::GetAxis("Horizontal");
    const float v = platform::Input::GetAxis("Vertical");
    glm::vec3 p = mira->transform().position();
    // Each limit is tested before the step, so the aim can pass it by less than one step: at speed
    // 3 and 1/60 s a step is 0.05 units.
    const float s = velMiraGamepad * platform::Time::deltaTime();
    // The camera looks toward smaller z, so screen-right is world -x.
    if (h < 0) {
        if (p.x < limitesMiraGamepadMax.x) p.x += s;
    } else if (h > 0) {
        if (p.x > limitesMiraGamepadMin.x) p.x -= s;
    }
    if (v > 0) {
        if (p.y < limitesMiraGamepadMax.y) p.y += s;
    } else if (v < 0) {
        if (p.y > limitesMiraGamepadMin.y) p.y -= s;
    }
    mira->transform().SetPosition(p);

    // Only the drawn marker sits half a unit lower; the ray for the kick goes through p itself.
    if (platform::SceneObject* marker = miraUI.Get())
        marker->transform().SetPosition(camera->WorldToScreenPoint({p.x, p.y - 0.5f, p.z}));

    if (platform::Input::GetButtonDown("Fire1")) {
        platform::RaycastHit hit;
        const glm::vec3 screen = camera->WorldToScreenPoint(p);
        const glm::vec3 ball = transform().position();
        // The goal lies toward smaller z, so the point hit must be more than 1 unit beyond the
        // ball. With the ball at z 10, a hit at 8.9 kicks and one at 9.5 does not. This also keeps
        // the vector to normalize from having zero length.
        if (platform::Physics::Raycast(camera->ScreenPointToRay(screen), hit) && hit.point.z < ball.z - 1)
            EfetivarChute(glm::normalize(hit.point - ball));
    }
}

void Bola::OnPointerDown() {
    platform::Camera* camera = cam.Get();
    if (!camera) return;
    platform::RaycastHit hit;
    const glm::vec2 m = platform::Input::mousePosition();
    // The first collider under the pointer must be the ball itself; anything in front of it
    // prevents the swipe from starting.
    if (platform::Physics::Raycast(camera->ScreenPointToRay({m.x, m.y, 0}), hit) && hit.collider &&
        hit.collider->CompareTag(tags::kBola))
        iniciouSwipe = true;
}

void Bola::OnPointerUp() {
    if (!iniciouSwipe) return;
    platform::Camera* camera = cam.Get();
    if (!camera) return;
    platform::RaycastHit hit;
    const glm::vec2 m = platform::Input::mousePosition();
    const glm::vec3 ball = transform().position();
    if (!platform::Physics::Raycast(camera->ScreenPointToRay({m.x, m.y, 0}), hit) || !(hit.point.z < ball.z - 1))
        return;
    // Cleared before the kick, so another one needs a new press on the ball.
    iniciouSwipe = false;
    EfetivarChute(glm::normalize(hit.point - ball));
}

// Repeats the checks made in Update because pointer kicks arrive here without them; chutou is
// tested only here.
void Bola::EfetivarChute(glm::vec3 dir) {
    if (PanelReviverAtivo() || chutou || !GameManager::GetJogando() || !podeChutar || GameManager::FoiGameOver())
        return;
    if (GameInfo::UsandoGamepad()) MostrarMira(false);
    if (GameManager::primeiroChute) GameManager::primeiroChute = false;
    if (audioSrc) audioSrc->Play();

    float ox, oy;
    // A low or downward aim becomes a ground shot: dir.y, say 0.05 or -0.3, is replaced by a
    // random value within 0.02 of zero, which is already its scatter, so oy stays 0. Higher aims
    // keep their height and scatter by up to 0.05.
    if (dir.y < 0.1f) {
        ox = platform::Random::Range(-0.02f, 0.02f);
        dir.y = platform::Random::Range(-0.02f, 0.02f);
        oy = 0;
    } else {
        ox = platform::Random::Range(-0.05f, 0.05f);
        oy = platform::Random::Range(-0.05f, 0.05f);
    }
    const float r1 = platform::Random::Range(0.0f, 1.0f);
    const float r2 = platform::Random::Range(0.0f, 1.0f);
    const float r3 = platform::Random::Range(0.0f, 1.0f);

    if (platform::RigidBody* body = rb.Get()) {
        const float f = static_cast<float>(forcaDoChute);
        // Gravity has been off since Awake or the last Resetar, so it must return for the ball to
        // fall.
        body->SetUseGravity(true);
        // Depth gets 15 % more force and no scatter. With a force of 1000 and an aim of (0, 0.6,
        // -0.8), z gets -920 and y between 550 and 650.
        body->AddForce({(dir.x + ox) * f, (dir.y + oy) * f, dir.z * 1.15f * f}, platform::ForceMode::Force);
        body->AddTorque({r1 * 100, r2 * 100, r3 * 100}, platform::ForceMode::Force);
    }
    chutou = true;
    // Stays false until Resetar has finished its glide.
    podeChutar = false;
    StartSequence(VerificarStatus());
}

// Gives the kick two seconds, then marks the ball lost if it is still short of the goal. With the
// goal at z 0, a ball at z 5 is lost, while one at z -1 has passed and the loop goes on watching.
platform::Sequence Bola::VerificarStatus() {
    verificarRumo = true;
    float delay = 2;
    while (true) {
        // Resetar clears the flag from outside; this is how a watch left over from the last kick
        // ends.
        if (!verificarRumo) {
            verificarRumo = false;
            co_return;
        }
        delay -= platform::Time::deltaTime();
        if (delay <= 0 && transform().position().z > GameManager::GetPosicaoDoGol().z) {
            perdeuRumo = true;
            verificarRumo = false;
            co_return;
        }
        co_await platform::EndOfFrame();
    }
}

platform::Sequence Bola::Resetar() {
    if (platform::RigidBody* body = rb.Get()) {
        body->SetVelocity(glm::vec3(0));
        body->SetAngularVelocity(glm::vec3(0));
    }
    chutou = perdeuRumo = verificarRumo = false;
    if (sombra) sombra->sceneObject().SetActive(true);
    // A broken ball was deactivated, not destroyed, so it has to be switched on again here.
    sceneObject().SetActive(true);
    transform().SetPosition({-1.0f, 0.2f, 13.0f});
    // Each pass covers a share of the remaining distance, which shrinks without reaching zero, so
    // the glide ends within 0.05 units.
    while (glm::distance(transform().position(), posInicial) > 0.05f) {
        const float delta = platform::Time::deltaTime();
        // At 1/60 s the share is about 0.07; a frame of 0.25 s or longer is clamped to 1 and lands
        // on the spot instead of overshooting.
        const float k = std::clamp(delta * 4, 0.0f, 1.0f);
        const glm::vec3 ball = transform().position();
        if (platform::RigidBody* body = rb.Get()) {
            body->MovePosition(ball + (posInicial - ball) * k);
            body->MoveRotation(glm::slerp(body->rotation(), rotInicial, std::clamp(delta * 4, 0.0f, 1.0f)));
        }
        co_await platform::EndOfFrame();
    }
    // Leftover motion and gravity are removed before kicks are allowed, so the ball waits still.
    if (platform::RigidBody* body = rb.Get()) {
        body->SetVelocity(glm::vec3(0));
        body->SetAngularVelocity(glm::vec3(0));
        body->SetUseGravity(false);
    }
    podeChutar = true;
    if (GameInfo::UsandoGamepad()) MostrarMira(true);
}

void Bola::OnCollisionEnter(const platform::Collision& collision) {
    if (!collision.gameObject) return;
    // Sand sounds above speed 1, everything else above 2. A rock touched at 1.5 therefore neither
    // sounds nor breaks the ball.
    const float s = rb ? glm::length(rb->velocity()) : 0.0f;
    const glm::vec3 pos = transform().position();
    if (collision.gameObject->CompareTag(tags::kAreia)) {
        if (s > 1) platform::AudioSource::PlayClipAtPoint(somAreia, pos);
    } else if (s > 2) {
        platform::AudioSource::PlayClipAtPoint(somColisao, pos);
        if (collision.gameObject->CompareTag(tags::kPedras)) QuebrarCoco();
    }
}

void Bola::QuebrarCoco() {
    if (platform::SceneObject* tpl = cocoQuebrado.Get())
        platform::SceneObject::Instantiate(*tpl, transform().position(), transform().rotation());
    // The shadow is an object of its own and does not vanish with the ball.
    if (sombra) sombra->sceneObject().SetActive(false);
    sceneObject().SetActive(false);
    // Set at once, so a break does not wait for the two seconds in VerificarStatus.
    perdeuRumo = true;
    DesbloquearConquista();
}

void Bola::DesbloquearConquista() {
    // Not kept in the player record: reported again at every break.
    const auto t = TrofeuManager::GetTrofeu(TrofeusEnum::QUEBRAR_COCO);
    platform::AchievementsService& svc = platform::AchievementsService::Current();
    if (t && svc.IsSignedIn()) svc.ReportProgress(t->codigoGooglePlay, 100, [](bool) {});
}

}  // namespace zalvora
