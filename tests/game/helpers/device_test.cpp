// Device detection, the navigation click and the screenshot key.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "game/ClassWideState.h"
#include "game/GameInfo.h"
#include "game/helpers/DetectAndroidTV.h"
#include "game/helpers/DevHelper.h"
#include "game/helpers/NavegacaoPorTeclas.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSynth.h"
#include "platform/backend/headless/RecordingMixer.h"
#include "platform/core/ScreenCapture.h"
#include "platform/core/SceneObject.h"
#include "platform/services/DeviceBridge.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiTesting.h"
#include "support/HeadlessDriver.h"

using namespace zalvora;
using platform::Key;
using platform::SceneObject;

namespace {

// Count compares whole log lines with these two, so they have to match the logged text character
// for character; a changed word or one # fewer makes the count 0 and fails the table.
constexpr const char* kTv = "############ This is an AndroidTV device";
constexpr const char* kNotTv = "@@@@@@@@@@@@ This is NOT an AndroidTV device";

// A bridge that answers what the test says, and counts the questions.
class FakeBridge final : public platform::DeviceBridge {
public:
    explicit FakeBridge(std::optional<int> mode) : mode_(mode) {}
    // The question is counted before the answer is returned, so a bridge that answers nullopt
    // counts as asked too.
    std::optional<int> CurrentModeType() override {
        ++asked;
        return mode_;
    }
    int asked = 0;

private:
    std::optional<int> mode_;
};

// The detection result and the installed bridge outlive a test, so the class-wide state is reset
// on both sides of it. The driver is a member, so it already exists in SetUp and is still there in
// TearDown.
class DeviceFixture : public ::testing::Test {
protected:
    testing_support::HeadlessDriver driver;
    void SetUp() override { ResetClassWideState(); }
    void TearDown() override {
        // A bridge left installed would answer the next test's question;
        // DesktopIsAPhoneUnlessToldToBeATvBox begins without installing one and expects false.
        platform::DeviceBridge::Install(nullptr);
        ResetClassWideState();
    }
    int Count(const std::string& line) const {
        int n = 0;
        // The comparison binds tighter than +=, so a matching line adds 1 and another adds 0. It
        // is full equality, not a substring search like LogContains.
        for (const auto& l : driver.LogLines()) n += l == line;
        return n;
    }
};

// A mode of nullopt is a bridge that gives no answer. The line field is the message expected once;
// the test derives the opposite message, expected zero times, from tv.
struct BridgeCase {
    const char* what;
    std::optional<int> mode;
    bool tv;
    const char* line;
};

class DetectionTable : public DeviceFixture, public ::testing::WithParamInterface<BridgeCase> {};

// Three questions go in through two doors, DetectAndroidTV and GameInfo, and must share one
// remembered answer: the bridge is asked once and one line is logged. This holds for the nullopt
// case too, so a missing answer is remembered like a real one.
TEST_P(DetectionTable, AsksOnceAndLogsOnce) {
    auto bridge = std::make_shared<FakeBridge>(GetParam().mode);
    platform::DeviceBridge::Install(bridge);
    EXPECT_EQ(DetectAndroidTV::AndroidTV(), GetParam().tv);
    EXPECT_EQ(GameInfo::RodandoEmTV(), GetParam().tv);
    EXPECT_EQ(DetectAndroidTV::AndroidTV(), GetParam().tv);
    EXPECT_EQ(bridge->asked, 1);
    EXPECT_EQ(Count(GetParam().line), 1);
    EXPECT_EQ(Count(GetParam().tv ? kNotTv : kTv), 0);
    // No controller is connected: a TV box's remote stands in for one.
    EXPECT_EQ(GameInfo::UsandoGamepad(), GetParam().tv);
}

INSTANTIATE_TEST_SUITE_P(
    Bridges, DetectionTable,
    ::testing::Values(BridgeCase{"phone", platform::DeviceBridge::kModeTypeNormal, false, kNotTv},
                      BridgeCase{"television", platform::DeviceBridge::kModeTypeTelevision, true, kTv},
                      BridgeCase{"car", 3, false, kNotTv},
                      BridgeCase{"no runtime", std::nullopt, false, kNotTv}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "no
        // runtime" becomes "no_runtime".
        std::string n = info.param.what;
        for (char& c : n) c = c == ' ' ? '_' : c;
        return n;
    });

TEST_F(DeviceFixture, DesktopIsAPhoneUnlessToldToBeATvBox) {
    EXPECT_FALSE(DetectAndroidTV::AndroidTV());
    // The first answer is remembered, so without this reset the second call would return the
    // earlier false and not ask the new bridge.
    ResetClassWideState();
    platform::DeviceBridge::Install(std::make_shared<platform::DesktopDeviceBridge>(true));
    EXPECT_TRUE(DetectAndroidTV::AndroidTV());
}

TEST_F(DeviceFixture, UnreachableRuntimeSaysWhy) {
    platform::DeviceBridge::Install(std::make_shared<FakeBridge>(std::nullopt));
    DetectAndroidTV::AndroidTV();
    EXPECT_TRUE(driver.LogContains("device bridge"));
}

// Two buttons and the navigation click on a canvas.
class NavigationFixture : public DeviceFixture {
protected:
    platform::RecordingMixer* audio = nullptr;
    void SetUp() override {
        // This override replaces the base SetUp, so the base has to be called by hand or the state
        // reset is lost.
        DeviceFixture::SetUp();
        audio = &platform::RecordingMixer::Install();
        // The lambda runs when the scene is loaded, so a test that loads scene 0 several times
        // gets new buttons and a new navigation object each time.
        driver.RegisterScene(0, "ui", [] {
            namespace uf = platform::ui_factory;
            SceneObject& c = uf::MakeCanvas("c", {800, 600}, 0);
            // The two buttons sit at y +50 and -50 around the same centre, so Down leads from a to
            // b and Up from b to a.
            uf::MakeButton("a", c, "A", {glm::vec2(0.5f), {0, 50}, {100, 40}});
            uf::MakeButton("b", c, "B", {glm::vec2(0.5f), {0, -50}, {100, 40}});
            SceneObject& nav = SceneObject::Create("nav");
            auto& som = nav.AddComponent<platform::AudioSource>();
            som.clip = platform::AudioClip::Create("nav", platform::AudioSynth::Tone(880, 0.05f));
            nav.AddComponent<NavegacaoPorTeclas>().som = &som;
        });
    }
    void Select(const char* name) { platform::EventSystem::SetSelectedGameObject(SceneObject::Find(name)); }
    bool NavPresent() {
        SceneObject* nav = SceneObject::Find("nav");
        return nav && nav->GetComponent<NavegacaoPorTeclas>();
    }
};

// Nothing counts as a gamepad when the scene starts: the keyboard becomes
// one at its first aim key, a pad may be plugged in later; both click.
TEST_F(NavigationFixture, WithoutAGamepadAtFirstTheLaterKeysOrPadStillClick) {
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad plugged in later" : "keyboard");
        zalvora::ResetClassWideState();
        driver.LoadScene(0);
        driver.Step();
        EXPECT_TRUE(NavPresent());
        Select("a");
        driver.Step();
        // One mixer serves both passes of the loop, so the check compares the count before and
        // after the key, not a total.
        const int before = audio->Starts("nav");
        if (pad) {
            driver.input().SetJoysticks({"pad"});
            driver.input().PadDown(platform::GamepadButton::DPadDown);
            driver.Step();
            // The release comes after the step that saw the press; the step shared by both
            // branches then runs with the button up.
            driver.input().PadUp(platform::GamepadButton::DPadDown);
        } else {
            driver.input().Tap(Key::Down);
        }
        driver.Step();
        EXPECT_EQ(platform::EventSystem::currentSelectedGameObject(), SceneObject::Find("b"));
        EXPECT_EQ(audio->Starts("nav"), before + 1);
        // The pad is unplugged again so that the mouse part below starts with no gamepad, as the
        // test's premise needs.
        driver.input().SetJoysticks({});
    }
    // A mouse player's focus moves make no click.
    zalvora::ResetClassWideState();
    driver.LoadScene(0);
    driver.Step();
    const int before = audio->Starts("nav");
    // A click that failed to reach the button would also leave the count unchanged, so the silence
    // below means something only if this succeeds.
    ASSERT_TRUE(platform::ui_testing::Click("b"));
    driver.Step(2);
    EXPECT_EQ(audio->Starts("nav"), before);
}

TEST_F(NavigationFixture, ClicksOnlyWhenAKeyMovesTheFocus) {
    driver.input().SetJoysticks({"pad"});
    driver.LoadScene(0);
    driver.Step();
    ASSERT_TRUE(NavPresent());
    Select("a");  // the first focus, by code: silent
    driver.Step();
    EXPECT_EQ(audio->Starts("nav"), 0);
    Select("b");  // moved by code, no key down: silent
    driver.Step();
    EXPECT_EQ(audio->Starts("nav"), 0);
    driver.input().Tap(Key::Up);  // a key moves it: click
    driver.Step();
    EXPECT_EQ(platform::EventSystem::currentSelectedGameObject(), SceneObject::Find("a"));
    EXPECT_EQ(audio->Starts("nav"), 1);
    driver.input().Tap(Key::Up);  // nothing above: the focus stays, no click
    driver.Step();
    EXPECT_EQ(audio->Starts("nav"), 1);
    platform::EventSystem::SetSelectedGameObject(nullptr);  // to no widget, with a key down: silent
    driver.input().Tap(Key::Escape);
    driver.Step();
    EXPECT_EQ(audio->Starts("nav"), 1);
}

TEST_F(DeviceFixture, ScreenshotKeyNamesTheFileByWindowsFileTimeAndLogsWhere) {
    EXPECT_EQ(DevHelper::NomeDoArquivo(133000000000000000ull), "screen133000000000000000.png");
    // 2020-01-01 00:00 UTC was 132223104000000000 in Windows file time.
    EXPECT_GT(DevHelper::FileTimeAgora(), 132223104000000000ull);
    driver.RegisterScene(0, "dev", [] { SceneObject::Create("dev").AddComponent<DevHelper>(); });
    driver.LoadScene(0);
    driver.input().Tap(Key::H);
    driver.Step();
    driver.input().Tap(Key::H);
    driver.Step();
    // The checks read the queue's history of requests and do not look for image files on disk.
    const auto& shots = driver.engine().GetModule<platform::ScreenCaptureQueue>().history();
    // This must stop the test on a wrong count, because shots[0] and shots[1] are indexed below.
    ASSERT_EQ(shots.size(), 2u);
    for (const auto& s : shots) {
        // rfind with start position 0 can match only at the beginning, so a result of 0 means the
        // path starts with this prefix.
        EXPECT_EQ(s.path.rfind(driver.dataDir() + "/screenshots/screen", 0), 0u) << s.path;
        EXPECT_EQ(s.superSize, 1);
        EXPECT_TRUE(driver.LogContains("screenshot " + s.path));
    }
    EXPECT_NE(shots[0].path, shots[1].path);
}

}  // namespace
