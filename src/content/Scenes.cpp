#include "content/Scenes.h"

#include "platform/core/SceneObject.h"

namespace content {

void RegisterScenes(platform::Engine& engine) {
    engine.RegisterScene(kSplashScene, kSplashSceneName, [] { platform::SceneObject::Create("Splash"); });
    engine.RegisterScene(kMatchScene, kMatchSceneName, [] { platform::SceneObject::Create("Jogo"); });
}

}  // namespace content
