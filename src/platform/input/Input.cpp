#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace platform {

void InputState::BeginFrame() {
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    std::fill(std::begin(padDown_), std::end(padDown_), false);
    anyKeyDown_ = false;
    pointerDown_ = pointerUp_ = false;
    text_.clear();
    auto events = std::move(queue_);
    queue_.clear();
    for (const auto& e : events) Apply(e);
}

void InputState::Apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown:
            // A press of a key already held (keyboard auto-repeat) is no new edge.
            if (!held_[Index(e.key)]) down_[Index(e.key)] = anyKeyDown_ = true;
            held_[Index(e.key)] = true;
            break;
        case T::KeyUp:
            if (held_[Index(e.key)]) up_[Index(e.key)] = true;
            held_[Index(e.key)] = false;
            break;
        case T::PadDown: {
            const int b = static_cast<int>(e.pad);
            if (!padHeld_[b]) padDown_[b] = anyKeyDown_ = true;
            padHeld_[b] = true;
            // The back button is Escape to the game, and A is Enter (it ends
            // the typing of a name, as a remote's centre button does).
            if (e.pad == GamepadButton::B) Apply(InputEvent{T::KeyDown, Key::Escape});
            if (e.pad == GamepadButton::A) Apply(InputEvent{T::KeyDown, Key::Enter});
            break;
        }
        case T::PadUp:
            padHeld_[static_cast<int>(e.pad)] = false;
            if (e.pad == GamepadButton::B) Apply(InputEvent{T::KeyUp, Key::Escape});
            if (e.pad == GamepadButton::A) Apply(InputEvent{T::KeyUp, Key::Enter});
            break;
        case T::PadAxis:
            if (e.axis == 0 || e.axis == 1) padAxis_[e.axis] = std::clamp(e.value, -1.0f, 1.0f);
            break;
        case T::PointerMove: pointer_ = e.position; break;
        case T::PointerDown:
            pointer_ = e.position;
            if (!pointerHeld_) pointerDown_ = true;
            pointerHeld_ = true;
            break;
        case T::PointerUp:
            pointer_ = e.position;
            if (pointerHeld_) pointerUp_ = true;
            pointerHeld_ = false;
            break;
        case T::Text: text_ += e.text; break;
        case T::Joysticks: joysticks_ = e.joysticks; break;
    }
}

bool InputState::anyKey() const {
    return std::any_of(std::begin(held_), std::end(held_), [](bool b) { return b; }) ||
           std::any_of(std::begin(padHeld_), std::end(padHeld_), [](bool b) { return b; });
}

bool InputState::GetButtonDown(std::string_view name) const {
    if (name == "Fire1")
        return down_[Index(Key::Enter)] || down_[Index(Key::Space)] || down_[Index(Key::LeftCtrl)] ||
               padDown_[static_cast<int>(GamepadButton::A)];
    return false;
}

bool InputState::GetButton(std::string_view name) const {
    if (name == "Fire1")
        return held_[Index(Key::Enter)] || held_[Index(Key::Space)] || held_[Index(Key::LeftCtrl)] ||
               padHeld_[static_cast<int>(GamepadButton::A)];
    return false;
}

float InputState::GetAxis(std::string_view name) const {
    auto keys = [this](Key neg1, Key neg2, Key pos1, Key pos2, GamepadButton padNeg, GamepadButton padPos) {
        float v = 0;
        if (held_[Index(neg1)] || held_[Index(neg2)] || padHeld_[static_cast<int>(padNeg)]) v -= 1;
        if (held_[Index(pos1)] || held_[Index(pos2)] || padHeld_[static_cast<int>(padPos)]) v += 1;
        return v;
    };
    float k = 0, stick = 0;
    if (name == "Horizontal") {
        k = keys(Key::Left, Key::A, Key::Right, Key::D, GamepadButton::DPadLeft, GamepadButton::DPadRight);
        stick = padAxis_[0];
    } else if (name == "Vertical") {
        k = keys(Key::Down, Key::S, Key::Up, Key::W, GamepadButton::DPadDown, GamepadButton::DPadUp);
        stick = padAxis_[1];
    } else {
        return 0;
    }
    // The larger deflection wins, so a resting stick does not cancel a key.
    return std::fabs(stick) > std::fabs(k) ? stick : k;
}

InputState& Input::state() { return Engine::Get().input(); }
bool Input::GetKey(Key k) { return state().GetKey(k); }
bool Input::GetKeyDown(Key k) { return state().GetKeyDown(k); }
bool Input::GetKeyUp(Key k) { return state().GetKeyUp(k); }
bool Input::anyKey() { return state().anyKey(); }
bool Input::anyKeyDown() { return state().anyKeyDown(); }
bool Input::GetButtonDown(std::string_view n) { return state().GetButtonDown(n); }
bool Input::GetButton(std::string_view n) { return state().GetButton(n); }
float Input::GetAxis(std::string_view n) { return state().GetAxis(n); }
glm::vec2 Input::mousePosition() { return state().pointerPosition(); }
bool Input::GetMouseButton(int b) { return b == 0 && state().pointerHeld(); }
bool Input::GetMouseButtonDown(int b) { return b == 0 && state().pointerDown(); }
bool Input::GetMouseButtonUp(int b) { return b == 0 && state().pointerUp(); }
std::vector<std::string> Input::GetJoystickNames() { return state().joystickNames(); }
std::string Input::inputString() { return state().inputString(); }

}  // namespace platform
