/*
 * Spreads a flat white disc on the sand under the ball, twice, whenever a kick becomes possible.
 * Update compares this frame's answer with the last one, starts the clock on a change from no to
 * yes, and Pulsar then shows, scales and finally hides the disc. The watcher sits on its own
 * object, apart from the disc it switches on and off.
 */
#include "content/KickReady.h"

#include <algorithm>
#include <cmath>

#include "content/MatchTuning.h"
#include "content/SceneParts.h"
#include "game/managers/GameManager.h"
#include "game/misc/Bola.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace content {

namespace {
constexpr float kPulso = 0.4f;  // seconds a pulse takes
constexpr int kPulsos = 2;
// Opaque, so it draws with the batch of small plain meshes; it reads as a
// pulse by growing, not by fading.
constexpr glm::vec4 kCor{1.f, 1.f, 1.f, 1.f};  // white on the yellow sand
}  // namespace

void KickReady::Update() {
    zalvora::Bola* b = bola.Get();
    const bool pode = b && b->podeChutar && zalvora::GameManager::GetJogando() && !zalvora::GameManager::FoiGameOver();
    // Only the change to kickable restarts the clock; once begun, the pulses run out even if
    // kicking stops being possible.
    if (pode && !podiaChutar_) {
        pulsando_ = true;
        tempo_ = 0.f;
    } else if (pulsando_) {
        tempo_ += platform::Time::deltaTime();
    }
    podiaChutar_ = pode;
    if (pulsando_) Pulsar();
}

float KickReady::EscalaDoPulso(float t) {
    // Time wraps every 0.4 s: at 0.5 s, 0.1 s is left, so k is 0.25 and the scale 1.2.
    const float k = std::clamp(std::fmod(std::max(t, 0.f), kPulso) / kPulso, 0.f, 1.f);
    return 0.8f + 1.6f * k;
}

void KickReady::Pulsar() {
    platform::MeshRenderer* r = anel.Get();
    if (!r || tempo_ >= kPulso * kPulsos) {
        pulsando_ = false;
        if (r) r->sceneObject().SetActive(false);
        return;
    }
    platform::SceneObject& o = r->sceneObject();
    o.SetActive(true);
    const float escala = EscalaDoPulso(tempo_);
    o.transform().SetLocalScale({escala, 1.f, escala});
}

void BuildKickReady(zalvora::Bola& bola) {
    platform::SceneObject& o = platform::SceneObject::Create("AnelProntoParaChutar");
    o.transform().SetPosition({tuning::kBallSpot.x, 0.02f, tuning::kBallSpot.z});
    auto& r = Draw(o, platform::Mesh::Cylinder(tuning::kBallRadius * 1.6f, 0.01f, 32), kCor);
    r.material().lit = false;
    o.SetActive(false);
    auto& watcher = platform::SceneObject::Create("ProntoParaChutar").AddComponent<KickReady>();
    watcher.bola = &bola;
    watcher.anel = &r;
}

}  // namespace content
