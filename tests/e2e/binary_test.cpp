// The real binary: windows of the asked size, screenshots where asked, a
// silent run without a sound card, the headless mode and a bad command line.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/E2eSupport.h"

namespace {

using e2e::RunGame;
using e2e::RunOptions;

struct WindowCase {
    const char* name;
    std::vector<std::string> args;
    const char* xvfbScreen;
    int width, height;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class WindowSizeTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowSizeTest, ScreenshotHasTheWindowsSize) {
    const WindowCase& c = GetParam();
    e2e::TempDir dir;
    RunOptions o;
    o.args = {"--data-dir", dir / "data", "--frames", "5", "--screenshot", dir / "shot.png"};
    o.args.insert(o.args.end(), c.args.begin(), c.args.end());
    o.xvfbScreen = c.xvfbScreen;
    o.env["ALSOFT_DRIVERS"] = "null";
    const auto r = RunGame(o);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const e2e::Image img = e2e::LoadPng(dir / "shot.png");
    ASSERT_TRUE(img.ok()) << r.output;
    EXPECT_EQ(img.width, c.width);
    EXPECT_EQ(img.height, c.height);
    EXPECT_NE(r.output.find("screenshot saved: " + (dir / "shot.png")), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Xvfb, WindowSizeTest,
    ::testing::Values(WindowCase{"Default", {}, "1600x1000x24", 1280, 800},
                      WindowCase{"Window", {"--window", "640x360"}, "1600x1000x24", 640, 360},
                      WindowCase{"Fullscreen", {"--fullscreen"}, "1024x768x24", 1024, 768}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BinaryTest, WithoutASoundCardTheGameRunsSilentAndSaysSoOnce) {
    e2e::TempDir dir;
    RunOptions o;
    o.args = {"--data-dir", dir / "data", "--frames", "10"};
    o.underXvfb = false;
    // No backend that can open a device, as on a machine without a sound card.
    o.env["ALSOFT_DRIVERS"] = "none-here";
    o.env["ALSOFT_CONF"] = dir / "absent.conf";
    const auto r = RunGame(o);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string log = e2e::ReadFile(dir / "data/zalvora.log");
    EXPECT_EQ(e2e::CountOccurrences(log, "no audio device, the game runs silent"), 1) << log;
}

TEST(BinaryTest, HeadlessRunOpensNoWindowAndTakesNoScreenshot) {
    e2e::TempDir dir;
    RunOptions o;
    o.args = {"--headless", "--data-dir", dir / "data", "--frames", "3", "--screenshot", dir / "shot.png"};
    o.underXvfb = false;
    o.env["SDL_VIDEODRIVER"] = "none-here";  // a window attempt would fail loudly
    const auto r = RunGame(o);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
    EXPECT_EQ(r.output.find("OpenGL"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("no screenshot without a window"), std::string::npos) << r.output;
}

TEST(BinaryTest, NoDisplayFallsBackToHeadless) {
    e2e::TempDir dir;
    RunOptions o;
    o.args = {"--data-dir", dir / "data", "--frames", "3"};
    o.underXvfb = false;
    o.env["SDL_VIDEODRIVER"] = "x11";
    o.env["DISPLAY"] = ":65000";
    const auto r = RunGame(o);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("no window could be opened, running headless"), std::string::npos) << r.output;
}

TEST(BinaryTest, BadCommandLinesAreRefused) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--window", "big"},
                                                std::vector<std::string>{"--window", "10x10"},
                                                std::vector<std::string>{"--frames", "-3"},
                                                std::vector<std::string>{"--no-such-option"}}) {
        RunOptions o;
        o.args = args;
        o.args.push_back("--headless");
        o.underXvfb = false;
        const auto r = RunGame(o);
        EXPECT_NE(r.exitCode, 0) << args[0] << " " << r.output;
    }
}

}  // namespace
