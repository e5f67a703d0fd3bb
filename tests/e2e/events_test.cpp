// SDL's events through the desktop backend's pump into the engine's input,
// pause reports, screen size and quit, on SDL's offscreen driver.
#include <gtest/gtest.h>

#include <cstring>

#include "e2e/DesktopFixture.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace {

using namespace platform;

// Events are queued with SDL_PushEvent and take effect only at the next Frame(), so each test
// pushes first, steps a frame, and then reads the input. Presses, releases and typed text last for
// one frame and must be checked before the next step.
class EventsFixture : public e2e::DesktopFixture<> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenWindow({.width = 320, .height = 200}));
        Frame();  // the first frame: controllers start at the next pump
        Frame();
    }
    // Pumping comes before the engine's frame, so what was pushed is already in the input state
    // when that frame runs and can still be read after it.
    void Frame() {
        backend().PumpEvents(engine());
        engine().Frame(1.0 / 60);
    }
    // SDL copies the event into its queue, so passing the address of a local is fine.
    void Push(SDL_Event e) { SDL_PushEvent(&e); }
    void Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        e.key.windowID = SDL_GetWindowID(backend().window().sdlWindow());
        Push(e);
    }
    // Fills the button part of the event union, so it suits button presses and releases, not
    // motion. x and y are in pixels from the top left, as SDL counts them.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        e.button.button = button;
        Push(e);
    }
    // x and y are fractions of the window, from 0 to 1 with the origin at the top left, not
    // pixels.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    // Only the report is queued; the real window keeps its state, so focus and minimising can be
    // played in any order.
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Push(e);
    }
    InputState& input() { return engine().input(); }
};

TEST_F(EventsFixture, KeysReachTheEngineAsNamedKeysButtonsAndAxes) {
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Key(SDL_KEYDOWN, SDLK_LEFT);
    Frame();
    EXPECT_TRUE(input().GetKeyDown(Key::Space));
    EXPECT_TRUE(input().GetButtonDown("Fire1"));
    EXPECT_LT(input().GetAxis("Horizontal"), 0.f);
    // A key held down repeats in SDL; the engine sees one press.
    Key(SDL_KEYDOWN, SDLK_SPACE, 1);
    // The repeat must not renew the press: GetKeyDown has ended after its one frame while GetKey
    // still holds.
    Frame();
    EXPECT_FALSE(input().GetKeyDown(Key::Space));
    EXPECT_TRUE(input().GetKey(Key::Space));
    Key(SDL_KEYUP, SDLK_SPACE);
    Key(SDL_KEYUP, SDLK_LEFT);
    Key(SDL_KEYDOWN, SDLK_q);  // unnamed, still "any key"
    Frame();
    EXPECT_TRUE(input().GetKeyUp(Key::Space));
    EXPECT_EQ(input().GetAxis("Horizontal"), 0.f);
    EXPECT_TRUE(input().anyKeyDown());
}

TEST_F(EventsFixture, MouseAndTouchDriveThePointerFromTheBottomLeft) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Frame();
    EXPECT_TRUE(input().pointerDown());
    // SDL's y runs down and the engine's runs up: in a window 200 high, 20 from the top becomes
    // 200 - 20 = 180.
    EXPECT_EQ(input().pointerPosition(), glm::vec2(10, 180));
    Mouse(SDL_MOUSEBUTTONUP, 30, 40);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT);     // not the pointer
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID);       // SDL's copy of a touch
    Frame();
    EXPECT_TRUE(input().pointerUp());
    EXPECT_FALSE(input().pointerDown());
    // Had either ignored press moved the pointer, it would stand at (5, 195) instead of the
    // release point, 200 - 40 = 160 up.
    EXPECT_EQ(input().pointerPosition(), glm::vec2(30, 160));

    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger is ignored
    Frame();
    EXPECT_TRUE(input().pointerDown());
    // The fractions scale to the window and y is flipped: 0.5 * 320 = 160 and 200 - 0.25 * 200 =
    // 150.
    EXPECT_EQ(input().pointerPosition(), glm::vec2(160, 150));
    Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);
    Finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    Frame();
    // Neither the motion nor the lifting of finger 8 may touch a pointer that finger 7 holds.
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_EQ(input().pointerPosition(), glm::vec2(160, 150));
    Finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    Frame();
    EXPECT_TRUE(input().pointerUp());
    EXPECT_EQ(input().pointerPosition(), glm::vec2(80, 100));
}

TEST_F(EventsFixture, TypedTextIsTheFramesInputString) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The two escaped bytes are one letter in UTF-8, and must come through unsplit and unchanged.
    std::strcpy(e.text.text, "Jo\xc3\xa3o");
    Push(e);
    Frame();
    EXPECT_EQ(input().inputString(), "Jo\xc3\xa3o");
    Frame();
    EXPECT_EQ(input().inputString(), "");
}

TEST_F(EventsFixture, FocusLossAndMinimisingPauseTheApplication) {
    // The rows run in order on one window and build on each other. After minimising and losing the
    // focus, restoring alone keeps the pause; only the focus coming back ends it.
    const struct {
        Uint8 event;
        bool paused;
    } steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, true},  {SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {SDL_WINDOWEVENT_MINIMIZED, true},   {SDL_WINDOWEVENT_FOCUS_LOST, true},
        {SDL_WINDOWEVENT_RESTORED, true},    // still without the focus
        {SDL_WINDOWEVENT_FOCUS_GAINED, false},
    };
    for (const auto& s : steps) {
        Window(s.event);
        Frame();
        // The cast prints the event as a number; a Uint8 would be streamed as a character.
        EXPECT_EQ(engine().paused(), s.paused) << int(s.event);
    }
}

TEST_F(EventsFixture, ScreenSizeFollowsTheWindowAndQuitEndsTheGame) {
    EXPECT_EQ(engine().screenWidth(), 320);
    SDL_SetWindowSize(backend().window().sdlWindow(), 400, 300);
    Frame();
    EXPECT_EQ(engine().screenWidth(), 400);
    EXPECT_EQ(engine().screenHeight(), 300);
    // The size is checked before this, since going fullscreen may change it. The key both switches
    // the window and still reaches the game as a press.
    Key(SDL_KEYDOWN, SDLK_F11);
    Frame();
    EXPECT_TRUE(backend().window().fullscreen());
    EXPECT_TRUE(input().GetKeyDown(Key::F11));
    SDL_Event q{};
    q.type = SDL_QUIT;
    Push(q);
    Frame();
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(EventsFixture, ControllersComeAndGoWithTheirNamesButtonsAndSticks) {
    // With the full controller counts of axes and buttons, the SDL_CONTROLLER_ constants can be
    // used directly as the virtual joystick's own indices below.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    Frame();
    ASSERT_EQ(input().joystickNames().size(), 1u);
    EXPECT_FALSE(input().joystickNames()[0].empty());

    // SDL finds a joystick by instance id only once it has been opened, so a non-null result also
    // shows that the pump opened it. The handle is borrowed and is not closed here.
    SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(j, nullptr);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
    Frame();  // SDL reads virtual sticks at its update, reported next pump
    Frame();
    EXPECT_TRUE(input().padHeld(GamepadButton::A));
    EXPECT_TRUE(input().GetButton("Fire1"));
    EXPECT_NEAR(input().GetAxis("Horizontal"), 1.f, 1e-3);
    // SDL's stick y is negative when pushed up, while the engine's Vertical is positive. The
    // tolerance also covers the uneven range, as 32768 / 32767 is slightly above 1.
    EXPECT_NEAR(input().GetAxis("Vertical"), 1.f, 1e-3);

    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_B, 1);
    // Two frames again, for the same delay between setting a virtual button and its report.
    Frame();
    Frame();
    EXPECT_TRUE(input().padHeld(GamepadButton::B));
    EXPECT_FALSE(input().padHeld(GamepadButton::A));

    // Takes the device index, not the instance id. The borrowed handle j is not used after this.
    SDL_JoystickDetachVirtual(index);
    Frame();
    EXPECT_TRUE(input().joystickNames().empty());
}

}  // namespace
