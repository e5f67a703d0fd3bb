#pragma once
// SDL's keys, controller buttons and axes to the engine's input events.
// Pure functions, so the mapping is tested without a window.
#include <SDL.h>

#include <optional>

#include <glm/glm.hpp>

#include "platform/input/Input.h"

namespace platform::desktop {

// The engine key for an SDL key; Key::Unknown for keys the game does not name
// (they still count as "any key").
Key KeyFromSdl(SDL_Keycode key);
std::optional<GamepadButton> PadButtonFromSdl(int sdlControllerButton);
// The engine axis (0 = left stick x, 1 = left stick y) for an SDL controller
// axis; nothing for the axes the game does not use.
std::optional<int> PadAxisFromSdl(int sdlControllerAxis);
// An SDL axis reading to [-1, 1] with y flipped to up-positive and a small
// dead zone so a resting stick reads 0.
float PadAxisValue(int engineAxis, Sint16 raw);
// Window coordinates (origin top-left) to engine pointer pixels (origin
// bottom-left) on a drawable of the given pixel size; scale = drawable / window.
glm::vec2 PointerFromWindow(float x, float y, float scaleX, float scaleY, int drawableHeight);

}  // namespace platform::desktop
