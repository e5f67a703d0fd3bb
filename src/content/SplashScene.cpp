/*
 * Assembles the starting scene by delegating to two builders, then gives DevHelper a scene object
 * of its own.
 */
#include "content/SplashScene.h"

#include "content/AdsFacade.h"
#include "content/screens/SplashScreen.h"
#include "game/helpers/DevHelper.h"
#include "platform/core/SceneObject.h"

namespace content {

void BuildSplashScene() {
    BuildAdsFacade();
    screens::BuildSplashScreen();
    platform::SceneObject::Create("DevHelper").AddComponent<zalvora::DevHelper>();
}

}  // namespace content
