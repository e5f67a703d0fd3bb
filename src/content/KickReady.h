#pragma once
// Shows the moment the ball can be kicked again: after its reset (and at
// the start of play) a bright disc spreads out on the sand under the ball,
// twice. A press before it is lost, so the player learns to wait
// for it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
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

private:
    platform::Sequence Pulsar();
    bool podiaChutar_ = false;
};

// Builds the ring at the ball's spot and its watcher.
void BuildKickReady(zalvora::Bola& bola);

}  // namespace content
