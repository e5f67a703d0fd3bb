// Input: what a component sees in a frame for what the player did before it.
#include "CoreFixture.h"

#include "platform/input/Input.h"

using namespace platform;
using core_test::CoreTest;

namespace {

struct KeySnapshot {
    bool down, held, up;
};
KeySnapshot Of(Key k) { return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)}; }

}  // namespace

TEST_F(CoreTest, KeyEdgesLastOneFrame) {
    auto& in = d().input();
    in.KeyDown(Key::Escape);
    // Queued events wait for the next frame's input step.
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    d().Step();
    auto s = Of(Key::Escape);
    EXPECT_TRUE(s.down && s.held && !s.up);
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_TRUE(Input::anyKey());
    d().Step();
    s = Of(Key::Escape);
    EXPECT_TRUE(!s.down && s.held && !s.up);
    EXPECT_FALSE(Input::anyKeyDown());
    // A repeated press of a held key (keyboard auto-repeat) is no new edge.
    in.KeyDown(Key::Escape);
    d().Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::anyKeyDown());
    in.KeyUp(Key::Escape);
    d().Step();
    s = Of(Key::Escape);
    EXPECT_TRUE(!s.down && !s.held && s.up);
    EXPECT_FALSE(Input::anyKey());
    d().Step();
    s = Of(Key::Escape);
    EXPECT_TRUE(!s.down && !s.held && !s.up);
    // A tap within one frame: down and up in that frame, not held after.
    in.Tap(Key::H);
    d().Step();
    s = Of(Key::H);
    EXPECT_TRUE(s.down && !s.held && s.up);
}

TEST_F(CoreTest, Fire1AndTheBackButton) {
    struct Case {
        const char* what;
        std::function<void(ScriptedInput&)> press;
    };
    const Case cases[] = {
        {"Enter", [](ScriptedInput& i) { i.KeyDown(Key::Enter); }},
        {"Space", [](ScriptedInput& i) { i.KeyDown(Key::Space); }},
        {"left Ctrl", [](ScriptedInput& i) { i.KeyDown(Key::LeftCtrl); }},
        {"gamepad A", [](ScriptedInput& i) { i.PadDown(GamepadButton::A); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.press(d().input());
        d().Step();
        EXPECT_TRUE(Input::GetButtonDown("Fire1"));
        EXPECT_TRUE(Input::GetButton("Fire1"));
        d().Step();
        EXPECT_FALSE(Input::GetButtonDown("Fire1"));
        EXPECT_TRUE(Input::GetButton("Fire1"));
        for (Key k : {Key::Enter, Key::Space, Key::LeftCtrl}) d().input().KeyUp(k);
        d().input().PadUp(GamepadButton::A);
        d().Step();
        EXPECT_FALSE(Input::GetButton("Fire1"));
    }
    d().input().KeyDown(Key::H);
    d().Step();
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    EXPECT_FALSE(Input::GetButtonDown("Fire2"));
    // The gamepad's back button is Escape to the game.
    d().input().PadDown(GamepadButton::B);
    d().Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    d().input().PadUp(GamepadButton::B);
    d().Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    // And A is Enter, which ends the typing of a name as a keyboard's does.
    d().input().PadDown(GamepadButton::A);
    d().Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Enter));
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    d().input().PadUp(GamepadButton::A);
    d().Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::Enter));
    EXPECT_FALSE(Input::GetButton("Fire1"));
}

TEST_F(CoreTest, AxesFromKeysAndSticks) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        float stickX, stickY;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {"nothing", {}, 0, 0, 0, 0},
        {"right arrow", {Key::Right}, 0, 0, 1, 0},
        {"left arrow", {Key::Left}, 0, 0, -1, 0},
        {"A and W", {Key::A, Key::W}, 0, 0, -1, 1},
        {"down arrow and S", {Key::Down, Key::S}, 0, 0, 0, -1},
        {"both arrows cancel", {Key::Left, Key::Right}, 0, 0, 0, 0},
        {"stick", {}, 0.5f, -0.25f, 0.5f, -0.25f},
        {"stick beyond range is clamped", {}, 3.0f, -2.0f, 1, -1},
        {"a key beats a smaller stick", {Key::Left}, 0.3f, 0, -1, 0},
        {"a resting stick does not cancel a key", {Key::Up}, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& in = d().input();
        for (Key k : c.keys) in.KeyDown(k);
        in.PadAxis(0, c.stickX);
        in.PadAxis(1, c.stickY);
        d().Step();
        EXPECT_FLOAT_EQ(c.horizontal, Input::GetAxis("Horizontal"));
        EXPECT_FLOAT_EQ(c.vertical, Input::GetAxis("Vertical"));
        EXPECT_EQ(0.0f, Input::GetAxis("Mouse X"));
        for (Key k : c.keys) in.KeyUp(k);
        d().Step();
    }
    // The d-pad counts like the arrows.
    d().input().PadDown(GamepadButton::DPadRight);
    d().input().PadDown(GamepadButton::DPadDown);
    d().Step();
    EXPECT_EQ(1.0f, Input::GetAxis("Horizontal"));
    EXPECT_EQ(-1.0f, Input::GetAxis("Vertical"));
}

TEST_F(CoreTest, PointerTextAndJoysticks) {
    auto& in = d().input();
    in.PointerDown({100, 50});
    in.Type("ol");
    in.Type("á");
    in.SetJoysticks({"Pad One"});
    d().Step();
    EXPECT_EQ(glm::vec2(100, 50), Input::mousePosition());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_EQ("olá", Input::inputString());
    EXPECT_EQ(std::vector<std::string>{"Pad One"}, Input::GetJoystickNames());
    in.PointerMove({200, 60});
    d().Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(glm::vec2(200, 60), Input::mousePosition());
    EXPECT_EQ("", Input::inputString());  // typed text lasts one frame
    EXPECT_EQ(1u, Input::GetJoystickNames().size());  // connected ones stay
    in.PointerUp({210, 70});
    d().Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(glm::vec2(210, 70), Input::mousePosition());
    in.SetJoysticks({});
    d().Step();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetJoystickNames().empty());
}

// A press used up by one reader (the interface) reads as up to everyone
// for the rest of its life, its release included; the next press is seen.
TEST_F(CoreTest, AConsumedPressIsUpUntilReleasedAndTheNextPressIsSeen) {
    struct Case {
        const char* what;
        std::function<void(ScriptedInput&)> down, up;
        std::function<void(InputState&)> consume;
        std::function<bool()> pressed;  // Fire1, the key or the axis as a component reads it
    };
    const Case cases[] = {
        {"Enter", [](ScriptedInput& i) { i.KeyDown(Key::Enter); }, [](ScriptedInput& i) { i.KeyUp(Key::Enter); },
         [](InputState& s) { s.Consume(Key::Enter); }, [] { return Input::GetButton("Fire1"); }},
        {"gamepad A", [](ScriptedInput& i) { i.PadDown(GamepadButton::A); },
         [](ScriptedInput& i) { i.PadUp(GamepadButton::A); }, [](InputState& s) { s.Consume(GamepadButton::A); },
         [] { return Input::GetButton("Fire1"); }},
        {"gamepad B (Escape)", [](ScriptedInput& i) { i.PadDown(GamepadButton::B); },
         [](ScriptedInput& i) { i.PadUp(GamepadButton::B); }, [](InputState& s) { s.Consume(GamepadButton::B); },
         [] { return Input::GetKey(Key::Escape); }},
        {"every key down", [](ScriptedInput& i) { i.KeyDown(Key::Left); },
         [](ScriptedInput& i) { i.KeyUp(Key::Left); }, [](InputState& s) { s.ConsumeAllDown(); },
         [] { return Input::GetAxis("Horizontal") != 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.down(d().input());
        d().Step();
        ASSERT_TRUE(c.pressed());
        ASSERT_TRUE(Input::anyKeyDown());
        c.consume(d().engine().input());
        EXPECT_FALSE(c.pressed()) << "in the frame it was used up";
        EXPECT_FALSE(Input::anyKeyDown());
        EXPECT_FALSE(Input::GetButtonDown("Fire1"));
        d().Step();
        EXPECT_FALSE(c.pressed()) << "held into the next frame";
        EXPECT_FALSE(Input::anyKey());
        c.up(d().input());
        d().Step();
        EXPECT_FALSE(Input::GetKeyUp(Key::Enter) || Input::GetKeyUp(Key::Escape) || Input::GetKeyUp(Key::Left))
            << "its release is used up with it";
        c.down(d().input());
        d().Step();
        EXPECT_TRUE(c.pressed()) << "a new press is a new press";
        c.up(d().input());
        d().Step();
    }
    // A tap (down and up in one frame) used up stays up in the next frame,
    // and nothing up can be used up ahead of its press.
    d().engine().input().Consume(Key::Space);
    d().input().Tap(Key::Space);
    d().Step();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    d().engine().input().Consume(Key::Space);
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    d().Step();
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
}
