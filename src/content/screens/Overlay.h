#pragma once
// The screens over the match: the overlay canvas, whose HUD drives the
// in-match panel (pause button), the time-trial clock, the sliding goal
// text, the pause menu and the revive panel; under the same canvas the
// trophy toasts, the game-over panel and the leaderboard screen, and on a
// canvas of its own the gamepad crosshair.
namespace zalvora {
class Bola;
class GameManager;
class HUD;
}  // namespace zalvora

namespace content::screens {

// The overlay canvas's sorting order: over the menu's canvas.
inline constexpr int kOrdemOverlay = 10;

// Builds the whole overlay for this match controller and ball and wires the
// match controller's hud to it. The HUD holds what the menu uses: the pause
// button, the in-match panel and (through its game-over screen) the
// leaderboard screen.
zalvora::HUD& BuildOverlay(zalvora::GameManager& gm, zalvora::Bola& bola);

}  // namespace content::screens
