#pragma once
// Class-wide device and build queries.
#include "game/PlataformaAndroid.h"

namespace zalvora {

class GameInfo {
public:
    // The store this build targets, fixed at build time.
    static PlataformaAndroid GetPlataformaAndroid();
    // A joystick or gamepad is connected; asked afresh at every call.
    static bool UsandoGamepad();
    // The device is a TV box (detected once per process, DetectAndroidTV).
    static bool RodandoEmTV();
};

}  // namespace zalvora
