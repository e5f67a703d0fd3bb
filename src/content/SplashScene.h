#pragma once
// The splash scene (scene 0): the advertising facade, the splash screen and
// the developer keys.
namespace content {

void BuildSplashScene();

}  // namespace content
