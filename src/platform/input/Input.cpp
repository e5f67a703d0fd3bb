/*
 * Turns queued input events into per-frame key, pad and pointer state, and answers the game's
 * questions about it. BeginFrame clears the last frame's edges and text, then passes the queued
 * events to Apply, which updates the held state and sets down and up edges where it changes.
 * Consume and ConsumeAllDown mark presses as used up without touching the held state; anyKey and
 * anyKeyDown then leave them out. The static Input functions forward to the state owned by the
 * engine, so an engine has to exist when they are called.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace platform {

// Only edges and text are reset; held keys, the pointer's place and the stick values carry over
// until an event changes them.
void InputState::BeginFrame() {
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    std::fill(std::begin(padDown_), std::end(padDown_), false);
    pointerDown_ = pointerUp_ = false;
    text_.clear();
    // A press used up in an earlier frame stays used up until its release
    // has been read for one frame (its key-up is hidden too).
    for (int i = 0; i < static_cast<int>(Key::Count); ++i)
        if (consumed_[i] && !held_[i]) consumed_[i] = false;
    for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i)
        if (padConsumed_[i] && !padHeld_[i]) padConsumed_[i] = false;
    // The used-up flags were cleared above, before these events are read. A used-up key released
    // in frame 8 thus keeps its flag through frame 8 and loses it at the start of frame 9.
    auto events = std::move(queue_);
    queue_.clear();
    // A press and its release in the same batch leave both edges set and held false, so a quick
    // tap is still seen.
    for (const auto& e : events) Apply(e);
}

void InputState::Consume(Key k) {
    // An idle key is not marked, so consuming it ahead of time does not swallow a later press.
    if (held_[Index(k)] || down_[Index(k)] || up_[Index(k)]) consumed_[Index(k)] = true;
}

void InputState::Consume(GamepadButton b) {
    if (padHeld_[Pad(b)] || padDown_[Pad(b)]) padConsumed_[Pad(b)] = true;
    // The keys the two buttons also stand for go with them.
    if (b == GamepadButton::B) Consume(Key::Escape);
    // Enter has one state for pad and keyboard, so using up A also uses up an Enter pressed on the
    // keyboard.
    if (b == GamepadButton::A) Consume(Key::Enter);
}

// Takes only presses that began this frame; keys held from earlier frames stay readable. Keys
// pressed through pad A or B are covered by the first loop, as Apply sets their down edge too.
void InputState::ConsumeAllDown() {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i)
        if (down_[i]) consumed_[i] = true;
    for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i)
        if (padDown_[i]) padConsumed_[i] = true;
}

// Counts used-up presses as well, and releases of keys and pointer; anyKeyDown leaves all of these
// out.
bool InputState::anyPressThisFrame() const {
    if (pointerDown_ || pointerUp_) return true;
    for (int i = 0; i < static_cast<int>(Key::Count); ++i)
        if (down_[i] || up_[i]) return true;
    return std::any_of(std::begin(padDown_), std::end(padDown_), [](bool b) { return b; });
}

bool InputState::anyKeyDown() const {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i)
        if (down_[i] && !consumed_[i]) return true;
    for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i)
        if (padDown_[i] && !padConsumed_[i]) return true;
    return false;
}

void InputState::Apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown:
            // A press of a key already held (keyboard auto-repeat) is no new
            // edge; a new press is never used up yet.
            if (!held_[Index(e.key)]) {
                down_[Index(e.key)] = true;
                consumed_[Index(e.key)] = false;
            }
            held_[Index(e.key)] = true;
            break;
        case T::KeyUp:
            // A release without a press on record gives no edge.
            if (held_[Index(e.key)]) up_[Index(e.key)] = true;
            held_[Index(e.key)] = false;
            break;
        case T::PadDown: {
            const int b = static_cast<int>(e.pad);
            if (!padHeld_[b]) {
                padDown_[b] = true;
                padConsumed_[b] = false;
            }
            padHeld_[b] = true;
            // The back button is Escape to the game, and A is Enter (it ends
            // the typing of a name, as a remote's centre button does).
            if (e.pad == GamepadButton::B) Apply(InputEvent{T::KeyDown, Key::Escape});
            // Goes through Apply again, so Enter follows the same edge rule: if it is already
            // held, the pad press adds no second down edge.
            if (e.pad == GamepadButton::A) Apply(InputEvent{T::KeyDown, Key::Enter});
            break;
        }
        case T::PadUp:
            // No up edge is kept for pad buttons; a release of A or B shows only through the key
            // it stands for.
            padHeld_[static_cast<int>(e.pad)] = false;
            if (e.pad == GamepadButton::B) Apply(InputEvent{T::KeyUp, Key::Escape});
            if (e.pad == GamepadButton::A) Apply(InputEvent{T::KeyUp, Key::Enter});
            break;
        case T::PadAxis:
            // Other axis numbers are ignored, and values are limited to the range -1 to 1: 1.3 is
            // stored as 1.
            if (e.axis == 0 || e.axis == 1) padAxis_[e.axis] = std::clamp(e.value, -1.0f, 1.0f);
            break;
        case T::PointerMove: pointer_ = e.position; break;
        case T::PointerDown:
            // Presses and releases carry their own position, so the pointer is right even without
            // a move event before them.
            pointer_ = e.position;
            if (!pointerHeld_) pointerDown_ = true;
            pointerHeld_ = true;
            break;
        case T::PointerUp:
            pointer_ = e.position;
            if (pointerHeld_) pointerUp_ = true;
            pointerHeld_ = false;
            break;
        // Several text events in one frame are joined in the order they arrived.
        case T::Text: text_ += e.text; break;
        case T::Joysticks: joysticks_ = e.joysticks; break;
    }
}

// Looks at keys and pad buttons only; a held pointer does not count.
bool InputState::anyKey() const {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i)
        if (held_[i] && !consumed_[i]) return true;
    for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i)
        if (padHeld_[i] && !padConsumed_[i]) return true;
    return false;
}

// The name must match exactly; any name but Fire1 gives false.
bool InputState::GetButtonDown(std::string_view name) const {
    if (name == "Fire1")
        return Down(Key::Enter) || Down(Key::Space) || Down(Key::LeftCtrl) || padDown(GamepadButton::A);
    return false;
}

bool InputState::GetButton(std::string_view name) const {
    if (name == "Fire1")
        return Held(Key::Enter) || Held(Key::Space) || Held(Key::LeftCtrl) || padHeld(GamepadButton::A);
    return false;
}

// Opposite directions cancel: Left with D gives -1 + 1 = 0, while Left with A stays at -1. With
// Right held, a stick at 0.4 loses to the key and the result is 1; with no key held it is 0.4. On
// equal deflection the keys win. The stick is read directly, so used-up presses do not affect it.
float InputState::GetAxis(std::string_view name) const {
    auto keys = [this](Key neg1, Key neg2, Key pos1, Key pos2, GamepadButton padNeg, GamepadButton padPos) {
        float v = 0;
        if (Held(neg1) || Held(neg2) || padHeld(padNeg)) v -= 1;
        if (Held(pos1) || Held(pos2) || padHeld(padPos)) v += 1;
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
// The pointer stands for mouse button 0; other button numbers give false.
bool Input::GetMouseButton(int b) { return b == 0 && state().pointerHeld(); }
bool Input::GetMouseButtonDown(int b) { return b == 0 && state().pointerDown(); }
bool Input::GetMouseButtonUp(int b) { return b == 0 && state().pointerUp(); }
std::vector<std::string> Input::GetJoystickNames() { return state().joystickNames(); }
std::string Input::inputString() { return state().inputString(); }

}  // namespace platform
