#pragma once
// Class-wide device and build queries. (The gamepad and TV queries join
// this class with the device detection.)
#include "game/PlataformaAndroid.h"

namespace zalvora {

class GameInfo {
public:
    // The store this build targets, fixed at build time.
    static PlataformaAndroid GetPlataformaAndroid();
    // A joystick or gamepad is connected; asked afresh at every call.
    static bool UsandoGamepad();
};

}  // namespace zalvora
