/*
 * Translates SDL's key codes, controller buttons, stick axes and window coordinates into the
 * engine's own terms, holding no state between calls. A stick event takes two steps:
 * PadAxisFromSdl picks the engine axis, and PadAxisValue then needs that index, not SDL's, because
 * it decides by it whether to flip the sign. Input without a counterpart comes back as
 * Key::Unknown or an empty optional.
 */
#include "platform/backend/desktop/KeyMap.h"

#include <cmath>

namespace platform::desktop {

Key KeyFromSdl(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_h: return Key::H;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        // A TV remote's centre button arrives as Select.
        case SDLK_SELECT:
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_F11: return Key::F11;
        case SDLK_a: return Key::A;
        case SDLK_d: return Key::D;
        case SDLK_s: return Key::S;
        case SDLK_w: return Key::W;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        default: return Key::Unknown;
    }
}

std::optional<GamepadButton> PadButtonFromSdl(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
        default: return std::nullopt;
    }
}

std::optional<int> PadAxisFromSdl(int a) {
    if (a == SDL_CONTROLLER_AXIS_LEFTX) return 0;
    if (a == SDL_CONTROLLER_AXIS_LEFTY) return 1;
    return std::nullopt;
}

float PadAxisValue(int engineAxis, Sint16 raw) {
    constexpr float kDeadZone = 0.2f;
    // Sint16 runs from -32768 to 32767, so each side has its own divisor and both ends reach
    // exactly 1 in size.
    float v = raw < 0 ? raw / 32768.f : raw / 32767.f;
    if (engineAxis == 1) v = -v;  // SDL's y grows downward
    if (std::fabs(v) < kDeadZone) return 0.f;
    // Rescale so the reading starts at 0 just outside the dead zone.
    const float s = (std::fabs(v) - kDeadZone) / (1.f - kDeadZone);
    // On axis 0 a raw 16384 gives v of about 0.5, so s = (0.5 - 0.2) / 0.8 = 0.375. The sign
    // dropped by fabs is put back here.
    return v < 0 ? -std::fmin(s, 1.f) : std::fmin(s, 1.f);
}

glm::vec2 PointerFromWindow(float x, float y, float scaleX, float scaleY, int drawableHeight) {
    // y is scaled before the subtraction because drawableHeight is in drawable pixels: with scaleY
    // 2 and a height of 1600, window y 100 becomes 1600 - 200 = 1400.
    return {x * scaleX, static_cast<float>(drawableHeight) - y * scaleY};
}

}  // namespace platform::desktop
