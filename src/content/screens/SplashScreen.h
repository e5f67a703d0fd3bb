#pragma once
// The splash screen: its own canvas, the whole of what the splash scene
// shows.
namespace zalvora {
class Splash;
}

namespace content::screens {

zalvora::Splash& BuildSplashScreen();

}  // namespace content::screens
