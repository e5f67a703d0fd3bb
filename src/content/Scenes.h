#pragma once
// The game's scenes, built in code: index 0 the splash, index 1 the menu
// and the match.
#include "game/ModoDeJogo.h"
#include "platform/core/Engine.h"

namespace content {

inline constexpr int kSplashScene = 0;
inline constexpr int kMatchScene = 1;
inline constexpr const char* kSplashSceneName = "Splash";
inline constexpr const char* kMatchSceneName = "Jogo";

// Registers both scenes with the engine.
void RegisterScenes(platform::Engine& engine);

// Starts a match in the given mode straight away (scene 1 with play under
// way), as a replay does.
void PlayDirectly(platform::Engine& engine, zalvora::ModoDeJogo modo);

}  // namespace content
