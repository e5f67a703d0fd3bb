/*
 * Sinks the ship as a sequence that eases it towards a stored target, while the static members
 * carry the outcome to the next Start. Because afundou is tested before the sequence is started
 * and set as it begins, later cannonballs change nothing.
 */
#include "game/misc/Navio.h"

#include <algorithm>

#include "game/ClassWideState.h"
#include "game/Tags.h"
#include "game/managers/TrofeuManager.h"
#include "game/misc/Gatilho.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace zalvora {

bool Navio::afundou = false;
glm::vec3 Navio::posAfundou{0.0f};
glm::quat Navio::rotAfundou{1, 0, 0, 0};

namespace {
const ClassWideReset kReset{&Navio::ResetClassWide};
}

void Navio::ResetClassWide() {
    afundou = false;
    posAfundou = glm::vec3(0.0f);
    rotAfundou = glm::quat(1, 0, 0, 0);
}

void Navio::Start() {
    if (afundou) {
        transform().SetPosition(posAfundou);
        transform().SetRotation(rotAfundou);
    }
    audioSrc = GetComponent<platform::AudioSource>();
}

void Navio::OnTriggerEnter(platform::Collider& other) {
    if (afundou || !ObjetoQueEntrou(other).CompareTag(tags::kBolaDeCanhao)) return;
    StartSequence(Afundar());
}

platform::Sequence Navio::Afundar() {
    afundou = true;
    if (audioSrc) audioSrc->Play();
    DesbloquearConquista();
    platform::Transform& t = transform();
    posAfundou = t.position();
    // The full target is stored before the first wait, so a scene loaded halfway through the
    // sinking already shows the ship down.
    posAfundou.y = kProfundidade;
    // The wreck settles yawed by 20 degrees about the ship's own up axis.
    const glm::quat agora = t.rotation();
    rotAfundou = agora * glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0));
    // The easing only approaches its target, so the loop ends 0.1 above it; from y = 0 that takes
    // about 6 seconds.
    while (t.position().y > kFimDoAfundamento) {
        const float k = std::clamp(0.5f * platform::Time::deltaTime(), 0.0f, 1.0f);
        t.SetPosition(t.position() + (posAfundou - t.position()) * k);
        t.SetRotation(glm::slerp(t.rotation(), rotAfundou, k));
        co_await platform::EndOfFrame();
    }
    // Keeps the rotation really reached, whereas posAfundou stays at the target depth.
    rotAfundou = t.rotation();
}

// Sinking the ship is a scenery event like the falling coconut: it reports
// its trophy the same way.
void Navio::DesbloquearConquista() { TrofeuManager::ReportarTrofeu(TrofeusEnum::AFUNDA_NAVIO); }

}  // namespace zalvora
