#include "content/Scenes.h"

#include "content/MatchScene.h"
#include "content/SplashScene.h"
#include "game/managers/GameManager.h"

namespace content {

void RegisterScenes(platform::Engine& engine) {
    engine.RegisterScene(kSplashScene, kSplashSceneName, [] { BuildSplashScene(); });
    engine.RegisterScene(kMatchScene, kMatchSceneName, [] { BuildMatchScene(); });
}

void PlayDirectly(platform::Engine& engine, zalvora::ModoDeJogo modo) {
    // The replay path: with the mode chosen and a match under way, the match
    // scene starts play at once, without menu or intro.
    zalvora::GameManager::SetModoDeJogo(modo);
    zalvora::GameManager::SetJogando(true);
    engine.LoadScene(kMatchScene);
}

}  // namespace content
