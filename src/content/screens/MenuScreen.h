#pragma once
// The main menu with its pages (mode selection, instructions, settings,
// credits) over the match view. It opens the overlay's leaderboard screen
// and hides the overlay's pause button on a TV box.
namespace zalvora {
class GameManager;
class HUD;
class MenuManager;
}  // namespace zalvora

namespace content::screens {

zalvora::MenuManager& BuildMenuScreen(zalvora::GameManager& gameManager, zalvora::HUD& overlay);

}  // namespace content::screens
