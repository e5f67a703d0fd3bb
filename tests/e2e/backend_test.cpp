// The desktop backend's pure parts: the key and controller mapping, the
// pointer's flip to a bottom-left origin, PNG rows in the right order, and
// the render scale's choice from frame times.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "e2e/E2eSupport.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/DesktopWindow.h"
#include "platform/backend/desktop/KeyMap.h"
#include "platform/backend/desktop/PngWriter.h"
#include "platform/backend/desktop/RenderScale.h"
#include "platform/store/KeyValueStore.h"

namespace {

using namespace platform;
using namespace platform::desktop;

TEST(KeyMapTest, KeysTheGameNames) {
    const struct {
        SDL_Keycode sdl;
        Key key;
    } cases[] = {
        {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}, {SDLK_h, Key::H},
        {SDLK_LEFT, Key::Left},     {SDLK_RIGHT, Key::Right},    {SDLK_UP, Key::Up},
        {SDLK_DOWN, Key::Down},     {SDLK_RETURN, Key::Enter},   {SDLK_KP_ENTER, Key::Enter},
        {SDLK_SPACE, Key::Space},   {SDLK_LCTRL, Key::LeftCtrl}, {SDLK_RCTRL, Key::Unknown},
        {SDLK_a, Key::A},           {SDLK_d, Key::D},            {SDLK_s, Key::S},
        {SDLK_w, Key::W},           {SDLK_F11, Key::F11},        {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_q, Key::Unknown},     {SDLK_SELECT, Key::Enter},   // a TV remote's centre button
    };
    for (const auto& c : cases) EXPECT_EQ(KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

TEST(KeyMapTest, ControllerButtonsAndSticks) {
    EXPECT_EQ(PadButtonFromSdl(SDL_CONTROLLER_BUTTON_A), GamepadButton::A);
    EXPECT_EQ(PadButtonFromSdl(SDL_CONTROLLER_BUTTON_B), GamepadButton::B);
    EXPECT_EQ(PadButtonFromSdl(SDL_CONTROLLER_BUTTON_DPAD_UP), GamepadButton::DPadUp);
    EXPECT_EQ(PadButtonFromSdl(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), std::nullopt);
    EXPECT_EQ(PadAxisFromSdl(SDL_CONTROLLER_AXIS_LEFTX), 0);
    EXPECT_EQ(PadAxisFromSdl(SDL_CONTROLLER_AXIS_LEFTY), 1);
    EXPECT_EQ(PadAxisFromSdl(SDL_CONTROLLER_AXIS_RIGHTX), std::nullopt);

    const struct {
        int axis;
        Sint16 raw;
        float value;
    } readings[] = {
        {0, 0, 0.f},     {0, 3000, 0.f},    {0, -3000, 0.f},   // resting stick
        {0, 32767, 1.f}, {0, -32768, -1.f},                     // full throw
        {1, 32767, -1.f}, {1, -32768, 1.f},                     // SDL's down is our -y
    };
    for (const auto& r : readings) EXPECT_NEAR(PadAxisValue(r.axis, r.raw), r.value, 1e-4) << r.axis << " " << r.raw;
    const float half = PadAxisValue(0, 16384);
    EXPECT_GT(half, 0.f);
    EXPECT_LT(half, 0.5f);  // rescaled past the dead zone
}

TEST(KeyMapTest, PointerOriginIsBottomLeftInDrawablePixels) {
    EXPECT_EQ(PointerFromWindow(0, 0, 1, 1, 800), glm::vec2(0, 800));
    EXPECT_EQ(PointerFromWindow(100, 799, 1, 1, 800), glm::vec2(100, 1));
    // A high-density window: 640x400 points on 1280x800 pixels.
    EXPECT_EQ(PointerFromWindow(320, 100, 2, 2, 800), glm::vec2(640, 600));
}

TEST(PngWriterTest, BottomUpRowsAreWrittenTopFirst) {
    e2e::TempDir dir;
    // 2x2: bottom row red, top row blue (as glReadPixels returns them).
    const std::vector<std::uint8_t> px = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    ASSERT_TRUE(WritePng(dir / "sub/a.png", 2, 2, px, true));
    const e2e::Image img = e2e::LoadPng(dir / "sub/a.png");
    ASSERT_TRUE(img.ok());
    EXPECT_EQ(img.At(0, 0)[2], 255);  // top-left is blue
    EXPECT_EQ(img.At(1, 1)[0], 255);  // bottom-right is red
}

TEST(PngWriterTest, UnwritablePathOrNoPixelsFailsWithALogLine) {
    e2e::TempDir dir;
    const std::vector<std::uint8_t> px(16, 0);
    EXPECT_FALSE(WritePng("/proc/no-such-place/a.png", 2, 2, px, false));
    EXPECT_FALSE(WritePng(dir / "b.png", 4, 4, px, false));  // too few pixels
    EXPECT_FALSE(WritePng(dir / "c.png", 0, 0, {}, false));
}

// Feeds measuring windows of one frame time each (after the skipped frames)
// and returns the scale after each window.
std::vector<float> Windows(RenderScale& rs, const std::vector<double>& ms) {
    std::vector<float> out;
    for (double m : ms) {
        for (int i = 0; i < RenderScale::kSkipFrames + RenderScale::kMeasureFrames; ++i) rs.AddFrame(m);
        out.push_back(rs.scale());
    }
    return out;
}

TEST(RenderScaleTest, SoftwareFramesOverBudgetLowerTheScaleUntilTheyFit) {
    const double b = RenderScale::kBudgetMs;
    const struct {
        const char* name;
        float requested;
        bool software;
        std::vector<double> windows;  // frame time measured in each window
        std::vector<float> scales;    // scale after each
        bool settled;
    } cases[] = {
        {"hardware: full size, never measured", 0, false, {4 * b}, {1}, true},
        {"fits at full size", 0, true, {b * 0.9}, {1}, true},
        // Cost follows the area: 4 x the budget fits at half size.
        {"first guess from the area", 0, true, {4 * b, b}, {0.5f, 0.5f}, true},
        {"guess rounded down to a step", 0, true, {2 * b, b}, {0.625f, 0.625f}, true},
        {"just over: one step", 0, true, {b * 1.1, b}, {0.875f, 0.875f}, true},
        {"still over after the guess: a step at a time", 0, true, {1.5 * b, 1.2 * b, 1.1 * b, b},
         {0.75f, 0.625f, 0.5f, 0.5f}, true},
        {"never below the minimum", 0, true, {100 * b, 100 * b}, {0.5f, 0.5f}, true},
        {"asked for: kept whatever the frame time", 0.8f, true, {10 * b}, {0.8f}, true},
        {"asked for above 1: full size", 3.f, true, {10 * b}, {1}, true},
        {"asked for very small: clamped", 0.01f, false, {b}, {RenderScale::kMin / 2}, true},
    };
    for (const auto& c : cases) {
        RenderScale rs(c.requested, c.software);
        EXPECT_EQ(Windows(rs, c.windows), c.scales) << c.name;
        EXPECT_EQ(rs.settled(), c.settled) << c.name;
    }
    // Started lower (multisampled software frames): down from there only.
    RenderScale low(0, true, 0.75f);
    EXPECT_EQ(Windows(low, {b / 4}), std::vector<float>{0.75f});
    RenderScale atMin(0, true, RenderScale::kMin);
    EXPECT_EQ(Windows(atMin, {10 * b}), std::vector<float>{RenderScale::kMin});
    EXPECT_TRUE(atMin.settled());
    // Over the budget even there: said so, and a restart measures afresh
    // from full size (the renderer's way to drop its samples).
    EXPECT_TRUE(atMin.overBudget());
    atMin.Restart(1.f);
    EXPECT_FALSE(atMin.settled());
    EXPECT_FALSE(atMin.overBudget());
    EXPECT_EQ(Windows(atMin, {b / 2}), std::vector<float>{1.f});
    EXPECT_TRUE(atMin.settled());
    EXPECT_FALSE(atMin.overBudget());
    RenderScale fits(0, true, RenderScale::kMin);
    Windows(fits, {b});
    EXPECT_FALSE(fits.overBudget());
    RenderScale stepped(0, true);  // reaches the minimum by steps, over the budget all the way
    EXPECT_EQ(Windows(stepped, {1.5 * b, 1.5 * b, 1.5 * b, 1.5 * b}),
              (std::vector<float>{0.75f, 0.625f, 0.5f, 0.5f}));
    EXPECT_TRUE(stepped.overBudget());
    // While measuring, a frame changes nothing; a settled choice stays.
    RenderScale rs(0, true);
    EXPECT_FALSE(rs.settled());
    EXPECT_FALSE(rs.AddFrame(100 * b));
    EXPECT_EQ(rs.scale(), 1.f);
    Windows(rs, {b});
    EXPECT_TRUE(rs.settled());
    EXPECT_FALSE(rs.AddFrame(100 * b));
}

TEST(RenderScaleTest, NotANumberOrNothingAskedMeansChoose) {
    EXPECT_EQ(RenderScale::Clamp(0.f), 0.f);
    EXPECT_EQ(RenderScale::Clamp(-1.f), 0.f);
    EXPECT_EQ(RenderScale::Clamp(std::nanf("")), 0.f);
    EXPECT_EQ(RenderScale::Clamp(0.7f), 0.7f);
}

// --no-aa outlives the process: the next start without it still has it
// off, until --aa turns it back on; the store file holds the choice.
TEST(AntialiasingSettingTest, OnByDefaultAskedChoicesAreRemembered) {
    e2e::TempDir dir;
    const std::string file = dir / "store.db";
    const struct {
        const char* name;
        std::optional<bool> asked;
        bool on;
    } starts[] = {
        {"first start", std::nullopt, true},
        {"--no-aa", false, false},
        {"next start", std::nullopt, false},
        {"--aa", true, true},
        {"next start", std::nullopt, true},
    };
    for (const auto& s : starts) {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file)) << s.name;
        EXPECT_EQ(DesktopBackend::AntialiasingSetting(store, s.asked), s.on) << s.name;
    }
}

TEST(FitWindowTest, NeverLargerThanTheUsableAreaAndCentredInIt) {
    const SDL_Rect screen{0, 0, 1280, 800};
    const SDL_Rect panelled{0, 32, 1920, 1040};  // a top panel of 32 px
    const struct {
        const char* name;
        int w, h;
        SDL_Rect usable;
        WindowPlacement expect;
    } cases[] = {
        {"fits", 1024, 600, screen, {128, 100, 1024, 600, false}},
        {"exactly the area", 1280, 800, screen, {0, 0, 1280, 800, false}},
        {"too wide", 3000, 600, screen, {0, 100, 1280, 600, true}},
        {"too tall", 800, 2000, screen, {240, 0, 800, 800, true}},
        {"both", 4000, 3000, screen, {0, 0, 1280, 800, true}},
        {"below a panel", 1920, 1080, panelled, {0, 32, 1920, 1040, true}},
        {"unknown area: as asked", 1280, 800, SDL_Rect{0, 0, 0, 0}, {0, 0, 1280, 800, false}},
    };
    for (const auto& c : cases) {
        const WindowPlacement p = FitWindow(c.w, c.h, c.usable);
        EXPECT_EQ(p.x, c.expect.x) << c.name;
        EXPECT_EQ(p.y, c.expect.y) << c.name;
        EXPECT_EQ(p.width, c.expect.width) << c.name;
        EXPECT_EQ(p.height, c.expect.height) << c.name;
        EXPECT_EQ(p.clamped, c.expect.clamped) << c.name;
    }
}

}  // namespace

namespace {
TEST(CutoutInsetsTest, APhoneKeepsAMarginAtTheEndsOfItsLongSideOthersNone) {
    using platform::ScreenInsets;
    const struct {
        const char* what;
        int w, h;
        bool cutouts;
        ScreenInsets expected;
    } cases[] = {
        {"landscape phone", 2340, 1080, true, {65, 0, 65, 0}},
        {"upright phone", 1080, 2340, true, {0, 65, 0, 65}},
        {"a desktop or a TV", 1920, 1080, false, {}},
        {"no size yet", 0, 0, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::desktop::CutoutInsets(c.w, c.h, c.cutouts), c.expected);
    }
}
}  // namespace
