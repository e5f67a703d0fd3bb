// The desktop backend's pure parts: the key and controller mapping, the
// pointer's flip to a bottom-left origin, PNG rows in the right order, and
// the render quality's choice and the fill rate kept with its driver.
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
#include "platform/backend/desktop/RenderQuality.h"
#include "platform/core/Log.h"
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

// The picture follows stable facts only: the driver, the player's choice,
// a scale or samples asked for, and a fill rate measured once. Smooth edges
// without samples come from the smoothing pass.
TEST(RenderQualityTest, ChosenFromTheDriverTheSettingAndTheFillRate) {
    using C = RenderQualityChoice;
    // At this rate a frame's passes at 1 megapixel take exactly the time
    // beyond which the scale goes down.
    const double fits = C::kSlowFrameMs / C::kFramePasses;
    const struct {
        const char* name;
        bool software, antialiasing;
        int maxSamples;
        float requested;
        int requestedSamples;
        double fill;  // ms per megapixel
        RenderQuality expected;
    } cases[] = {
        {"GPU: full size, 4 samples", false, true, 8, 0, 0, 0, {1.f, 4, false}},
        {"GPU with fewer samples", false, true, 2, 0, 0, 0, {1.f, 2, false}},
        {"GPU without multisampling: the pass", false, true, 0, 0, 0, 0, {1.f, 1, true}},
        {"GPU, smooth edges off", false, false, 8, 0, 0, 0, {1.f, 1, false}},
        {"GPU, a scale asked for", false, true, 8, 0.75f, 0, 0, {0.75f, 4, false}},
        {"GPU, 8 samples asked for", false, true, 8, 0, 8, 0, {1.f, 8, false}},
        {"GPU, more samples asked than offered", false, true, 4, 0, 16, 0, {1.f, 4, false}},
        {"GPU, one sample asked for: the pass", false, true, 8, 0, 1, 0, {1.f, 1, true}},
        {"software: half size and the pass", true, true, 8, 0, 0, 0, {0.5f, 1, true}},
        {"software, a slow fill changes nothing with smooth edges", true, true, 8, 0, 0, 100 * fits, {0.5f, 1, true}},
        {"software, a scale asked for", true, true, 8, 1.f, 0, 0, {1.f, 1, true}},
        {"software, 4 samples asked for", true, true, 8, 0, 4, 0, {0.5f, 4, false}},
        {"software, samples asked but none offered: the pass", true, true, 1, 0, 4, 0, {0.5f, 1, true}},
        {"software, off, fill unknown: full size", true, false, 8, 0, 0, 0, {1.f, 1, false}},
        {"software, off, samples asked change nothing", true, false, 8, 0, 4, 0, {1.f, 1, false}},
        {"software, off, fill just fast enough", true, false, 8, 0, 0, fits, {1.f, 1, false}},
        // Cost follows the area: 4 x the budget fits at half size.
        {"software, off, fill 4 x too slow", true, false, 8, 0, 0, 4 * fits, {0.5f, 1, false}},
        {"software, off, rounded down to a step", true, false, 8, 0, 0, 2 * fits, {0.625f, 1, false}},
        {"software, off, never below the minimum", true, false, 8, 0, 0, 100 * fits, {C::kMin, 1, false}},
        {"software, off, a scale asked for wins", true, false, 8, 0.8f, 0, 100 * fits, {0.8f, 1, false}},
        {"asked for very small: clamped", false, false, 8, 0.01f, 0, 0, {C::kMin / 2, 1, false}},
    };
    for (const auto& c : cases) {
        RenderFacts f;
        f.software = c.software;
        f.antialiasing = c.antialiasing;
        f.maxSamples = c.maxSamples;
        f.requestedScale = c.requested;
        f.requestedSamples = c.requestedSamples;
        f.megapixels = 1.0;
        f.fillMsPerMegapixel = c.fill;
        const RenderQuality q = C::Choose(f);
        EXPECT_EQ(q.scale, c.expected.scale) << c.name;
        EXPECT_EQ(q.samples, c.expected.samples) << c.name;
        EXPECT_EQ(q.edgeSmoothing, c.expected.edgeSmoothing) << c.name;
    }
}

TEST(RenderQualityTest, NotANumberOrNothingAskedMeansChoose) {
    EXPECT_EQ(RenderQualityChoice::Clamp(0.f), 0.f);
    EXPECT_EQ(RenderQualityChoice::Clamp(-1.f), 0.f);
    EXPECT_EQ(RenderQualityChoice::Clamp(std::nanf("")), 0.f);
    EXPECT_EQ(RenderQualityChoice::Clamp(0.7f), 0.7f);
    EXPECT_EQ(RenderQualityChoice::Clamp(3.f), 1.f);
}

// The fill rate outlives the process with the driver it was measured on;
// a stored figure no measurement could give is dropped with a log line.
TEST(FillRateSettingTest, RememberedWithItsDriverAndBadFiguresDropped) {
    e2e::TempDir dir;
    const std::string file = dir / "store.db";
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        EXPECT_FALSE(DesktopBackend::RememberedFillRate(store).valid());
        DesktopBackend::RememberFillRate(store, FillRate{"", 1.5});       // hardware GL: nothing kept
        DesktopBackend::RememberFillRate(store, FillRate{"soft", -1.0});  // not a time
        EXPECT_FALSE(store.HasKey("renderDriver"));
        DesktopBackend::RememberFillRate(store, FillRate{"soft / 4.5", 1.5});
    }
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    const FillRate kept = DesktopBackend::RememberedFillRate(store);
    EXPECT_EQ(kept.driver, "soft / 4.5");
    EXPECT_EQ(kept.msPerMegapixel, 1.5);
    const struct {
        const char* name;
        float ms;
    } bad[] = {{"negative", -2.f}, {"zero", 0.f}, {"not a number", std::nanf("")}, {"infinite", INFINITY},
               {"over a second", 5000.f}};
    for (const auto& b : bad) {
        store.SetFloat("renderFillMs", b.ms);
        Log::BeginCapture();
        EXPECT_FALSE(DesktopBackend::RememberedFillRate(store).valid()) << b.name;
        const auto lines = Log::Captured();
        Log::Reset();
        ASSERT_EQ(lines.size(), 1u) << b.name;
        EXPECT_NE(lines[0].find("is not a measured time"), std::string::npos) << b.name;
    }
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

// The window gets a depth buffer only where the world may be drawn into it
// straight: without smooth edges (asked, else remembered) and at full size.
TEST(WindowDepthTest, OnlyWhereTheWorldMayBeDrawnIntoTheWindow) {
    const struct {
        const char* name;
        std::optional<bool> asked;
        int remembered;  // -1: nothing stored
        float scale;
        bool depth;
    } cases[] = {
        {"first start: smooth edges", std::nullopt, -1, 0.f, false},
        {"--no-aa", false, 1, 0.f, true},
        {"remembered off", std::nullopt, 0, 0.f, true},
        {"--aa over a remembered off", true, 0, 0.f, false},
        {"off, at full size asked", false, -1, 1.f, true},
        {"off, at half size asked", false, -1, 0.5f, false},
        {"off, a scale that is not a number", false, -1, std::nanf(""), true},
    };
    for (const auto& c : cases) {
        KeyValueStore store;
        if (c.remembered >= 0) store.SetInt("antialiasing", c.remembered);
        DesktopOptions o;
        o.antialiasing = c.asked;
        o.render.renderScale = c.scale;
        EXPECT_EQ(DesktopBackend::WorldMayDrawIntoWindow(store, o), c.depth) << c.name;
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
