#pragma once
// The screens over the match, built in code: the overlay canvas with the
// in-match panel (pause button), the time-trial clock, the sliding goal
// text, the pause menu, the revive panel, the game-over panel, the
// leaderboard screen, the gamepad crosshair and the trophy toasts.
namespace platform {
class SceneObject;
}
namespace zalvora {
class Bola;
class GameManager;
class HUD;
class TelaGameOverManager;
class TelaPlacares;
}  // namespace zalvora

namespace content::screens {

struct Overlay {
    zalvora::HUD* hud = nullptr;
    // The leaderboard screen (inactive): the game-over screen opens it, and
    // the main menu may open the same one.
    zalvora::TelaPlacares* telaPlacares = nullptr;
    // The in-match pause button (the menu shows and hides it too).
    platform::SceneObject* btPause = nullptr;
    platform::SceneObject* canvas = nullptr;
};

// Builds the whole overlay for this match controller and ball, and wires
// the match controller's hud to it.
Overlay BuildOverlay(zalvora::GameManager& gm, zalvora::Bola& bola);

// The pieces, each under the overlay canvas (inactive where they start so).
zalvora::TelaPlacares& BuildTelaPlacares(platform::SceneObject& canvas);
zalvora::TelaGameOverManager& BuildTelaGameOver(platform::SceneObject& canvas, zalvora::HUD& hud);

// The caption of the buttons that lead to the main menu, in the current language.
const char* TextoMenu();

}  // namespace content::screens
