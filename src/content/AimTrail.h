#pragma once
// Aim feedback while the player drags from the ball: a faint dotted line of
// where the ball is heading if let go now (the kick without its scatter:
// the same push, gravity and drag, a low kick along the ground), ending in
// a larger dot where it crosses the goal line. Drawn in the GUI pass only
// while the press that began on the ball is held; gone at the release.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/GUI.h"

namespace zalvora {
class Bola;
}

namespace content {

class AimTrail final : public platform::Component {
public:
    platform::Ref<zalvora::Bola> bola;
    float alpha = 0.55f;

    void Awake() override;
    void OnGUI() override;

private:
    platform::GUIStyle dot_;
};

}  // namespace content
