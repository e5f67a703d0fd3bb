#pragma once
// The settings area of the main menu: the settings page and the credits
// page, with the back button they share.
namespace platform {
class SceneObject;
}
namespace zalvora {
class MenuManager;
class OptionsManager;
}

namespace content {

zalvora::OptionsManager& BuildOptionsArea(zalvora::MenuManager& menu, platform::SceneObject& root);

}  // namespace content
