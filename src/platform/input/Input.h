#pragma once
// Per-frame input state. A source (the desktop backend, or a test script)
// queues raw events at any time; the engine applies them at frame step 2,
// so within one frame every component sees the same state.
//
// Named buttons and axes are derived here, the same for every source:
//   "Fire1"      Enter, Space, left Ctrl, gamepad A
//   "Horizontal" Left/Right arrows, A/D, gamepad left stick x and d-pad
//   "Vertical"   Down/Up arrows, S/W, gamepad left stick y and d-pad (up is +)
//   Escape key   also gamepad B (the back button)
//   Enter key    also gamepad A (and a TV remote's centre button, which
//                the backend reports as Enter)
//
// A press can be consumed (by the interface, when it acted on it): from
// then until that key or button is released, every query reads it as up,
// so one press never acts twice. A new press of it is seen again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

enum class Key : std::uint8_t {
    Unknown, Escape, H, Left, Right, Up, Down, Enter, Space, LeftCtrl, Backspace, Tab, F11,
    A, D, S, W, Delete, Home, End,
    Count
};

enum class GamepadButton : std::uint8_t { A, B, X, Y, Start, Back, DPadLeft, DPadRight, DPadUp, DPadDown, Count };

struct InputEvent {
    enum class Type { KeyDown, KeyUp, PadDown, PadUp, PadAxis, PointerMove, PointerDown, PointerUp, Text, Joysticks };
    InputEvent(Type t, Key k = Key::Unknown) : type(t), key(k) {}
    Type type;
    Key key = Key::Unknown;
    GamepadButton pad = GamepadButton::A;
    int axis = 0;             // PadAxis: 0 = left stick x, 1 = left stick y (up +)
    float value = 0;          // PadAxis value in [-1, 1]
    glm::vec2 position{0.f};  // Pointer events: pixels, origin bottom-left
    std::string text;         // Text: UTF-8 typed this frame
    std::vector<std::string> joysticks;  // Joysticks: names now connected
};

class InputState {
public:
    void Queue(InputEvent e) { queue_.push_back(std::move(e)); }
    // Frame step 2: this frame's edges are cleared, queued events applied.
    void BeginFrame();

    bool GetKey(Key k) const { return Held(k); }
    bool GetKeyDown(Key k) const { return Down(k); }
    bool GetKeyUp(Key k) const { return up_[Index(k)] && !consumed_[Index(k)]; }
    bool anyKey() const;
    bool anyKeyDown() const;

    bool GetButtonDown(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const { return GetAxis(name); }

    glm::vec2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerDown() const { return pointerDown_; }
    bool pointerUp() const { return pointerUp_; }

    const std::vector<std::string>& joystickNames() const { return joysticks_; }
    const std::string& inputString() const { return text_; }

    bool padHeld(GamepadButton b) const { return padHeld_[Pad(b)] && !padConsumed_[Pad(b)]; }
    bool padDown(GamepadButton b) const { return padDown_[Pad(b)] && !padConsumed_[Pad(b)]; }

    // Uses up the current press of a key or button (nothing when it is up).
    void Consume(Key k);
    void Consume(GamepadButton b);
    // Uses up every key and button that went down in this frame.
    void ConsumeAllDown();
    bool consumed(Key k) const { return consumed_[Index(k)]; }
    // The player pressed or released anything in this frame, used up or not.
    bool anyPressThisFrame() const;

private:
    static int Index(Key k) { return static_cast<int>(k); }
    static int Pad(GamepadButton b) { return static_cast<int>(b); }
    bool Held(Key k) const { return held_[Index(k)] && !consumed_[Index(k)]; }
    bool Down(Key k) const { return down_[Index(k)] && !consumed_[Index(k)]; }
    void Apply(const InputEvent& e);

    std::vector<InputEvent> queue_;
    bool held_[static_cast<int>(Key::Count)] = {};
    bool down_[static_cast<int>(Key::Count)] = {};
    bool up_[static_cast<int>(Key::Count)] = {};
    bool consumed_[static_cast<int>(Key::Count)] = {};
    bool padHeld_[static_cast<int>(GamepadButton::Count)] = {};
    bool padDown_[static_cast<int>(GamepadButton::Count)] = {};
    bool padConsumed_[static_cast<int>(GamepadButton::Count)] = {};
    float padAxis_[2] = {0, 0};
    glm::vec2 pointer_{0.f};
    bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
    std::vector<std::string> joysticks_;
    std::string text_;
};

// Static access to the running engine's input, for components.
class Input {
public:
    static bool GetKey(Key k);
    static bool GetKeyDown(Key k);
    static bool GetKeyUp(Key k);
    static bool anyKey();
    static bool anyKeyDown();
    static bool GetButtonDown(std::string_view name);
    static bool GetButton(std::string_view name);
    static float GetAxis(std::string_view name);
    static glm::vec2 mousePosition();
    // Pointer button 0 (mouse left or a touch).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static std::vector<std::string> GetJoystickNames();
    static std::string inputString();
    static InputState& state();
};

}  // namespace platform
