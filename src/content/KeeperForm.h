#pragma once
// The keeper sharpens as a match's goals mount: a little lighter, so the
// same dive push carries him further, and a little wider in the gloves. The
// rise starts after a few goals, grows linearly and stops at a bound (see
// the keeper's numbers in MatchTuning.h), so a long run gets harder without
// becoming hopeless. It changes his body only while he is not diving.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace zalvora {
class Goleiro;
}

namespace content {

// 0 up to the first goals of the rise, 1 from its last on.
float KeeperRise(std::int32_t goals);

class KeeperForm final : public platform::Component {
public:
    platform::Ref<zalvora::Goleiro> goleiro;
    platform::Ref<platform::RigidBody> rb;
    platform::Ref<platform::SphereCollider> luvaEsquerda;
    platform::Ref<platform::SphereCollider> luvaDireita;
    float massaBase = 0.0f;
    float raioLuvaBase = 0.0f;
    // At or above 0, this goal count instead of the match's (benchmarks).
    std::int32_t golsFixos = -1;

    void Update() override;
};

}  // namespace content
