/*
 * Moves the scenery from the frame time and the clock. Start puts the ship back at
 * ultimaPosDoNavio, and Update rewrites that value on each frame the ship is afloat; being static,
 * it passes to the next scene's instance.
 */
#include "game/managers/CenarioManager.h"

#include <cmath>

#include "game/ClassWideState.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace zalvora {

float CenarioManager::ultimaPosDoNavio = 0;

namespace {
const ClassWideReset kReset{&CenarioManager::ResetClassWide};
}

void CenarioManager::ResetClassWide() { ultimaPosDoNavio = 0; }

float CenarioManager::AlturaDoBalanco(double t) {
    // At t = 2, r is 0.1 and the height 0.1; at t = 4, r is 0.2 and the height is 0.1 again, on
    // the way down.
    double r = std::fmod(t / 20.0, 0.3);
    if (r < 0) r += 0.3;
    return static_cast<float>(0.15 - std::abs(r - 0.15));
}

void CenarioManager::Start() {
    Navio* n = navio.Get();
    if (!n || Navio::Afundou() || ultimaPosDoNavio == 0) return;
    platform::Transform& t = n->transform();
    glm::vec3 p = t.position();
    p.x = ultimaPosDoNavio;
    t.SetPosition(p);
}

void CenarioManager::Update() {
    const float dt = platform::Time::deltaTime();
    // The textures tile, so their offsets may grow without end.
    if (platform::MeshRenderer* mar = marRenderer.Get()) mar->material().mainTextureOffset += glm::vec2(dt * 0.3f, dt * 0.1f);
    if (platform::MeshRenderer* ceu = ceuRenderer.Get()) ceu->material().mainTextureOffset.x += dt * 0.01f;

    Navio* n = navio.Get();
    if (!n || Navio::Afundou()) return;
    platform::Transform& t = n->transform();
    glm::vec3 p = t.position();
    ultimaPosDoNavio = p.x + dt * kVelocidadeDoNavio;
    p = {ultimaPosDoNavio, AlturaDoBalanco(platform::Time::time()), p.z};
    // With the default limits, passing 90 puts the ship at -60, and the next frame remembers its x
    // from there.
    if (p.x > xFinalDoNavio) p.x = xInicialDoNavio;
    t.SetPosition(p);
}

// A remembered 0 would read as "none" at the next load; nudge it off zero.
void CenarioManager::OnDestroy() {
    if (ultimaPosDoNavio == 0) ultimaPosDoNavio = 0.01f;
}

}  // namespace zalvora
