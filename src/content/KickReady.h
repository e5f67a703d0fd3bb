#pragma once
// Shows the moment the ball can be kicked again: after its reset (and at
// the start of play) a bright disc spreads out on the sand under the ball,
// twice. A press before it is lost, so the player learns to wait
// for it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"

namespace zalvora {
class Bola;
}

namespace content {

class KickReady final : public platform::Component {
public:
    platform::Ref<zalvora::Bola> bola;
    platform::Ref<platform::MeshRenderer> anel;

    void Update() override;

    // The ring's size against its own, `t` seconds into the pulses.
    static float EscalaDoPulso(float t);

private:
    // Driven from Update rather than by a timed sequence: GCC 12 lost the
    // values worked out inside this loop across a co_await at -O2 (the
    // ring's scale came out as memory garbage, up to 1e35, and covered the
    // beach in white).
    void Pulsar();
    bool podiaChutar_ = false;
    bool pulsando_ = false;
    float tempo_ = 0.f;  // seconds into the pulses
};

// Builds the ring at the ball's spot and its watcher.
void BuildKickReady(zalvora::Bola& bola);

}  // namespace content
