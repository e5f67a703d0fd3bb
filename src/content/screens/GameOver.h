#pragma once
// The game-over panel under the overlay canvas (inactive until the match
// ends), wired to the overlay for its play-again and menu buttons.
namespace platform {
class SceneObject;
}
namespace zalvora {
class HUD;
class TelaGameOverManager;
}  // namespace zalvora

namespace content::screens {

zalvora::TelaGameOverManager& BuildGameOver(platform::SceneObject& canvas, zalvora::HUD& hud);

}  // namespace content::screens
