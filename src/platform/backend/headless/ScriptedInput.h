#pragma once
// Input as a script: the test says what the player does, the events reach
// the engine at the next frame's input step, exactly as the desktop
// backend's would.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/Input.h"

namespace platform {

class ScriptedInput {
public:
    explicit ScriptedInput(InputState& state) : state_(&state) {}

    void KeyDown(Key k) { Push({InputEvent::Type::KeyDown, k}); }
    void KeyUp(Key k) { Push({InputEvent::Type::KeyUp, k}); }
    // Down and up in the same frame: down this frame, not held afterwards.
    void Tap(Key k) {
        KeyDown(k);
        KeyUp(k);
    }
    void PadDown(GamepadButton b) { Push(Make(InputEvent::Type::PadDown, b)); }
    void PadUp(GamepadButton b) { Push(Make(InputEvent::Type::PadUp, b)); }
    void PadTap(GamepadButton b) {
        PadDown(b);
        PadUp(b);
    }
    // axis 0: left stick x, 1: left stick y (up +)
    void PadAxis(int axis, float value) {
        InputEvent e{InputEvent::Type::PadAxis};
        e.axis = axis;
        e.value = value;
        Push(std::move(e));
    }
    void PointerMove(glm::vec2 p) { Push(MakePointer(InputEvent::Type::PointerMove, p)); }
    void PointerDown(glm::vec2 p) { Push(MakePointer(InputEvent::Type::PointerDown, p)); }
    void PointerUp(glm::vec2 p) { Push(MakePointer(InputEvent::Type::PointerUp, p)); }
    void Type(const std::string& utf8) {
        InputEvent e{InputEvent::Type::Text};
        e.text = utf8;
        Push(std::move(e));
    }
    void SetJoysticks(std::vector<std::string> names) {
        InputEvent e{InputEvent::Type::Joysticks};
        e.joysticks = std::move(names);
        Push(std::move(e));
    }

private:
    static InputEvent Make(InputEvent::Type t, GamepadButton b) {
        InputEvent e{t};
        e.pad = b;
        return e;
    }
    static InputEvent MakePointer(InputEvent::Type t, glm::vec2 p) {
        InputEvent e{t};
        e.position = p;
        return e;
    }
    void Push(InputEvent e) { state_->Queue(std::move(e)); }
    InputState* state_;
};

}  // namespace platform
