#pragma once
// The front end's screens, built in code: the splash scene, and the menu
// panels of the menu-and-match scene wired to the match controller.
namespace zalvora {
class GameManager;
class MenuManager;
}

namespace content {

// Builds the whole splash scene (scene 0).
void BuildSplashScene();
// The main menu with its pages (mode selection, instructions, settings,
// credits) over the match view.
zalvora::MenuManager& BuildMenu(zalvora::GameManager& gameManager);

}  // namespace content
