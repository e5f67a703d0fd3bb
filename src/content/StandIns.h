#pragma once
// Stand-ins for the front end until the splash screen and the main menu
// exist: the splash hands over to the match scene at once, and the "menu"
// starts a match in the mode already chosen, through the match intro.
#include "game/managers/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace content {

class StandInSplash final : public platform::Component {
public:
    void Start() override;
};

class StandInMenu final : public platform::Component {
public:
    platform::Ref<zalvora::GameManager> gameManager;
    void Start() override;

private:
    platform::Sequence Intro();
};

}  // namespace content
