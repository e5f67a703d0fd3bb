#pragma once
// The settings area of the main menu (inactive until opened): the settings
// page and the credits page, with the back button they share.
namespace platform {
class SceneObject;
}
namespace zalvora {
class MenuManager;
class OptionsManager;
}  // namespace zalvora

namespace content::screens {

zalvora::OptionsManager& BuildOptionsScreen(zalvora::MenuManager& menu, platform::SceneObject& root);

}  // namespace content::screens
