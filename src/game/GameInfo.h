#pragma once
// Class-wide device and build queries.
#include "game/PlataformaAndroid.h"

namespace zalvora {

class GameInfo {
public:
    // The store this build targets, fixed at build time.
    static PlataformaAndroid GetPlataformaAndroid();
    // A joystick or gamepad is connected, or the player aims with the
    // keyboard: asked afresh at every call. The keyboard's aim keys (arrows,
    // W A S D; a TV remote's d-pad arrives as arrows) count as a gamepad from
    // the frame the player touches one until the next pointer press, so that
    // a player without a controller gets the crosshair and the selection
    // focus as well. A TV box is driven by its remote or a controller alone:
    // there it is always true, so the crosshair shows from the first kick on.
    static bool UsandoGamepad();
    // The device is a TV box (detected once per process, DetectAndroidTV).
    static bool RodandoEmTV();
    // The keyboard is being used as a gamepad (see UsandoGamepad).
    static bool TecladoComoGamepad() { return tecladoComoGamepad; }

    static void ResetClassWide();

private:
    friend struct TecladoComoGamepadWatch;
    static void AtualizarTeclado();
    static bool tecladoComoGamepad;
};

}  // namespace zalvora
