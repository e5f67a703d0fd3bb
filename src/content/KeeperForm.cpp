#include "content/KeeperForm.h"

#include <algorithm>

#include "content/MatchTuning.h"
#include "game/PlayerInfo.h"
#include "game/misc/Goleiro.h"

namespace content {

float KeeperRise(std::int32_t goals) {
    const float span = static_cast<float>(tuning::kKeeperRiseFullAtGoals - tuning::kKeeperRiseFromGoals);
    return std::clamp(static_cast<float>(goals - tuning::kKeeperRiseFromGoals) / span, 0.0f, 1.0f);
}

void KeeperForm::Update() {
    // A dive in progress keeps the body it started with.
    if (goleiro && goleiro->defendendo) return;
    std::int32_t goals = golsFixos;
    if (goals < 0) {
        const auto record = zalvora::PlayerInfo::GetInstance();
        goals = record ? record->GetGols() : 0;
    }
    const float k = KeeperRise(goals);
    // Only on a change: a new mass rebuilds the body in the physics world.
    const float mass = massaBase * (1.0f + (tuning::kKeeperRiseMassFactor - 1.0f) * k);
    if (rb && rb->mass() != mass) rb->SetMass(mass);
    const float r = raioLuvaBase + tuning::kKeeperRiseGloveReach * k;
    for (platform::SphereCollider* luva : {luvaEsquerda.Get(), luvaDireita.Get()})
        if (luva && luva->radius() != r) luva->SetRadius(r);
}

}  // namespace content
