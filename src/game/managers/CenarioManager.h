#pragma once
// Keeps the beach alive behind the match and the menus: scrolls the sea and
// the sky, sails the ship towards +x with a gentle bob and wraps it back
// when it leaves the view. The ship's x outlives scene loads, so a replay
// goes on from where it was; a sunk ship is never moved again.
#include "game/misc/Navio.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"

namespace zalvora {

class CenarioManager final : public platform::Component {
public:
    platform::Ref<Navio> navio;
    platform::Ref<platform::MeshRenderer> ceuRenderer;
    platform::Ref<platform::MeshRenderer> marRenderer;
    float xInicialDoNavio = -60;
    float xFinalDoNavio = 90;
    // The ship's last x; 0 means none is remembered.
    static float ultimaPosDoNavio;

    static constexpr float kVelocidadeDoNavio = 0.25f;  // m/s towards +x

    // The ship's height at clock time t: a triangle wave between 0 and 0.15
    // with a period of 6 s, 0 at t = 0.
    static float AlturaDoBalanco(double t);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void ResetClassWide();
};

}  // namespace zalvora
