#pragma once
// The real scenes from the splash on, on the headless driver, used by a
// player with one device: the mouse (clicks on widgets), the keyboard alone
// (arrows to move the focus, Enter, Escape) or a gamepad alone (d-pad, A,
// B), as the tests choose.
#include <gtest/gtest.h>

#include <string>

#include "content/MatchSounds.h"
#include "content/Scenes.h"
#include "game/ClassWideState.h"
#include "platform/backend/headless/RecordingMixer.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/services/DeviceBridge.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiTesting.h"
#include "support/HeadlessDriver.h"
#include "support/ScopedEnv.h"

namespace testing_support {

enum class Device { Mouse, Keyboard, Gamepad };

inline const char* ToString(Device d) {
    switch (d) {
        case Device::Mouse: return "Mouse";
        case Device::Keyboard: return "Keyboard";
        case Device::Gamepad: return "Gamepad";
    }
    return "?";
}

class FrontEndFixture : public ::testing::Test {
protected:
    HeadlessDriver driver;
    platform::RecordingMixer* audio = nullptr;
    Device device = Device::Mouse;
    testing_support::ScopedEnv locale_{"LC_ALL", "en_US.UTF-8"};  // put back after the test

    void SetUp() override {
        zalvora::ResetClassWideState();
        platform::Random::Seed(1234);
        audio = &platform::RecordingMixer::Install();
        // Made before the first frame: the sounds heard are counted frame by
        // frame, which a clip still being made would put off.
        content::MakeSounds();
        content::RegisterScenes(driver.engine());
    }
    void TearDown() override {
        platform::DeviceBridge::Install(nullptr);
        zalvora::ResetClassWideState();
    }

    void UseDevice(Device d) {
        device = d;
        if (d == Device::Gamepad) driver.input().SetJoysticks({"Virtual Controller"});
    }
    static void ActAsTv() { platform::DeviceBridge::Install(std::make_shared<platform::DesktopDeviceBridge>(true)); }

    int Scene() { return driver.engine().activeScene().index; }
    static bool Shown(const char* name) { return platform::ui_testing::VisibleInHierarchy(name); }
    static std::string TextOf(const char* name) { return platform::ui_testing::WidgetText(name); }
    static platform::SceneObject* Focused() { return platform::EventSystem::currentSelectedGameObject(); }

    // From the splash to the menu, as a phone does (no input needed).
    void LaunchToMenu() {
        driver.LoadScene(content::kSplashScene);
        driver.RunUntil([&] { return Scene() == content::kMatchScene && Shown("btJogar"); }, 600, 1.0 / 60, "menu");
        // A player's look at the menu before a choice: one that came up
        // with the focus on Play takes a confirm after a reaction time.
        driver.StepSeconds(0.5);
    }

    // One press of a direction or of the confirm / back button on the device.
    enum class Press { Left, Right, Up, Down, Confirm, Back };
    void Do(Press p) {
        using platform::GamepadButton;
        using platform::Key;
        if (device == Device::Gamepad) {
            const GamepadButton b[] = {GamepadButton::DPadLeft, GamepadButton::DPadRight, GamepadButton::DPadUp,
                                       GamepadButton::DPadDown, GamepadButton::A, GamepadButton::B};
            driver.input().PadDown(b[static_cast<int>(p)]);
            driver.Step();
            driver.input().PadUp(b[static_cast<int>(p)]);
            driver.Step();
        } else {
            const Key k[] = {Key::Left, Key::Right, Key::Up, Key::Down, Key::Enter, Key::Escape};
            driver.input().Tap(k[static_cast<int>(p)]);
            driver.Step(2);
        }
    }

    // Walks the selection focus to a widget with the device's directions.
    void FocusOn(const char* name) {
        platform::SceneObject* target = platform::ui_testing::FindWidget(name);
        auto* ui = platform::UiModule::Get();
        platform::SceneObject* last = nullptr;
        bool otherAxis = false;
        for (int i = 0; i < 24 && Focused() != target; ++i) {
            platform::SceneObject* from = Focused();
            if (!from || !ui->Visible(*from)) {
                Do(Press::Down);  // the first press only brings the focus
                continue;
            }
            // Sideways the focus keeps to its row: when a press moved
            // nothing, the next one goes along the other axis.
            otherAxis = from == last ? !otherAxis : false;
            last = from;
            const glm::vec2 d = ui->ScreenRect(*target)->center() - ui->ScreenRect(*from)->center();
            bool vertical = std::abs(d.y) >= std::abs(d.x);
            if (otherAxis && d.x != 0 && d.y != 0) vertical = !vertical;
            if (vertical) Do(d.y > 0 ? Press::Down : Press::Up);
            else Do(d.x > 0 ? Press::Right : Press::Left);
        }
        ASSERT_EQ(Focused(), target) << "the focus never reached " << name << " by " << ToString(device);
    }
    // Uses a widget the way the device does: the mouse clicks it; the
    // keyboard and the gamepad walk the focus to it and confirm.
    void Use(const char* name) {
        ASSERT_TRUE(Shown(name)) << name << " is not on screen";
        if (device == Device::Mouse) {
            ASSERT_TRUE(platform::ui_testing::Click(name));
            driver.Step(2);
            return;
        }
        FocusOn(name);
        Do(Press::Confirm);
    }
    // Leaves a page: the mouse clicks its back button, the others press back.
    void Leave(const char* backButton) {
        if (device == Device::Mouse) Use(backButton);
        else Do(Press::Back);
    }
};

}  // namespace testing_support
