#pragma once
// The front end's screens, built in code: the splash scene, and the menu
// panels of the menu-and-match scene wired to the match controller.
namespace zalvora {
class GameManager;
class MenuManager;
}

namespace content {
namespace screens {
struct Overlay;
}

// Builds the whole splash scene (scene 0).
void BuildSplashScene();
// The main menu with its pages (mode selection, instructions, settings,
// credits) over the match view; it opens the overlay's leaderboard screen
// and hides the overlay's pause button on a TV box.
zalvora::MenuManager& BuildMenu(zalvora::GameManager& gameManager, const screens::Overlay& overlay);

}  // namespace content
