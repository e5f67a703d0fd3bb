// The real binary: windows of the asked size, screenshots where asked, a
// silent run without a sound card, the headless mode and a bad command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "e2e/E2eSupport.h"
#include "platform/store/KeyValueStore.h"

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
    EXPECT_EQ(e2e::CountOccurrences(r.output, "larger than the screen's"), std::string(c.name) == "LargerThanTheScreen")
        << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Xvfb, WindowSizeTest,
    ::testing::Values(WindowCase{"Default", {}, "1600x1000x24", 1280, 800},
                      WindowCase{"Window", {"--window", "640x360"}, "1600x1000x24", 640, 360},
                      WindowCase{"Fullscreen", {"--fullscreen"}, "1024x768x24", 1024, 768},
                      // Larger than the screen: clamped to it (and said once).
                      WindowCase{"LargerThanTheScreen", {"--window", "3000x2000"}, "1280x800x24", 1280, 800}),
    [](const auto& info) { return std::string(info.param.name); });

// Start-ups that lack something (a sound card, a display, a window on
// purpose): the run goes on to its last frame, exits normally and says what
// it went without, once, in its log file.
struct DegradedCase {
    const char* name;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;  // "DIR" in a value is the test's folder
    const char* logLine;
};

void PrintTo(const DegradedCase& c, std::ostream* os) { *os << c.name; }

class DegradedStartUp : public ::testing::TestWithParam<DegradedCase> {};

TEST_P(DegradedStartUp, RunsToTheEndAndSaysSoOnce) {
    const DegradedCase& c = GetParam();
    e2e::TempDir dir;
    RunOptions o;
    o.args = {"--data-dir", dir / "data", "--frames", "5", "--screenshot", dir / "shot.png"};
    o.args.insert(o.args.end(), c.args.begin(), c.args.end());
    o.underXvfb = false;
    for (auto [k, v] : c.env) {
        if (const auto at = v.find("DIR"); at != std::string::npos) v.replace(at, 3, dir.path());
        o.env[k] = v;
    }
    std::ofstream(dir / "asound.conf") << "pcm.!default { type plug slave.pcm \"nonexistent\" }\n";
    const auto r = RunGame(o);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string log = e2e::ReadFile(dir / "data/zalvora.log");
    EXPECT_EQ(e2e::CountOccurrences(log, c.logLine), 1) << log;
    // The console holds our own lines only: nothing from the sound system.
    EXPECT_EQ(r.output.find("ALSA lib"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("[ALSOFT]"), std::string::npos) << r.output;
    if (std::string(c.name).rfind("NoSoundCard", 0) != 0) {
        EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
        EXPECT_EQ(e2e::CountOccurrences(log, "no screenshot without a window"), 1) << log;
        EXPECT_EQ(r.output.find("OpenGL"), std::string::npos) << r.output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Binary, DegradedStartUp,
    ::testing::Values(
        // No backend that can open a device, as on a machine without a sound card.
        DegradedCase{"NoSoundCard", {}, {{"ALSOFT_DRIVERS", "none-here"}, {"ALSOFT_CONF", "DIR/absent.conf"}},
                     "no audio device, the game runs silent"},
        // ALSA itself finds no device (its default names one that is not there).
        DegradedCase{"NoSoundCardAlsa", {}, {{"ALSOFT_DRIVERS", "alsa"}, {"ALSA_CONFIG_PATH", "DIR/asound.conf"}},
                     "no audio device, the game runs silent"},
        // No display at all (a display number nobody serves would also have
        // Xlib try TCP on localhost, where anything may be listening).
        DegradedCase{"NoDisplay", {}, {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", ""}},
                     "no window could be opened, running headless"},
        // No driver named: SDL used to fall back on its offscreen one, a
        // window nobody sees, and the run never said it was headless.
        DegradedCase{"NoDisplaySet", {}, {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
                     "no window could be opened, running headless"},
        DegradedCase{"DeadDisplay", {}, {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ":65000"}, {"WAYLAND_DISPLAY", ""}},
                     "no window could be opened, running headless"},
        // A window attempt would fail loudly: headless must not make one.
        DegradedCase{"Headless", {"--headless"}, {{"SDL_VIDEODRIVER", "none-here"}},
                     "no screenshot without a window"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BinaryTest, BadCommandLinesAreRefused) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--window", "big"},
                                                std::vector<std::string>{"--window", "10x10"},
                                                std::vector<std::string>{"--frames", "-3"},
                                                std::vector<std::string>{"--no-such-option"}}) {
        RunOptions o;
        o.args = args;
        o.args.push_back("--headless");
        o.underXvfb = false;
        o.timeLimitSeconds = 30;  // refused at once; taken, it would run until stopped
        const auto r = RunGame(o);
        EXPECT_FALSE(r.timedOut) << args[0] << ": taken, not refused";
        EXPECT_NE(r.exitCode, 0) << args[0] << " " << r.output;
    }
}

// Values the options' own checks let through: each is refused with a line
// that names the option and says what is wrong, before anything starts.
TEST(BinaryTest, OutOfRangeAndEmptyValuesAreRefusedWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--render-scale", "nan"}, "not a finite number"},
        {{"--frames", "99999999999999999999"}, "out of range"},
        {{"--frames", "1e3"}, "expected a whole number of frames"},
        {{"--data-dir", ""}, "the folder name is empty"},
        {{"--window", "99999999999x800"}, "expected WxH"},
    };
    for (const auto& c : cases) {
        RunOptions o;
        o.args = c.args;
        o.args.push_back("--headless");
        o.underXvfb = false;
        const auto r = RunGame(o);
        EXPECT_NE(r.exitCode, 0) << c.args[0] << " " << r.output;
        EXPECT_NE(r.output.find(c.args[0]), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

// Two runs on one data folder used to overwrite each other's records; the
// second now does not start, and the first one's stay as they are.
TEST(BinaryTest, ASecondRunOnADataFolderInUseDoesNotStart) {
    e2e::TempDir dir;
    const std::string data = dir / "data";
    std::filesystem::create_directories(data);
    const std::string record = R"({"op":{"s":false,"n":true,"a":true,"v":true,"me":false},"p":{"g":"6","t":"BRONZE"}})";
    {
        platform::KeyValueStore running;  // the run already playing, in this process
        ASSERT_TRUE(running.Open(data + "/store.db"));
        running.SetString("pij", record);
        ASSERT_TRUE(running.Save());
        RunOptions o;
        o.args = {"--headless", "--demo", "--data-dir", data};
        o.underXvfb = false;
        const auto r = RunGame(o);
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_EQ(e2e::CountOccurrences(r.output, "is in use by another run of the game"), 1) << r.output;
        EXPECT_EQ(e2e::CountOccurrences(r.output, "another run of the game is using the data folder"), 1)
            << r.output;
        EXPECT_EQ(r.output.find("goals "), std::string::npos) << "no match was played: " << r.output;
        EXPECT_EQ(running.GetString("pij"), record);
    }
    // Once the first has ended, the next run starts and reads what it stored.
    RunOptions o;
    o.args = {"--headless", "--frames", "3", "--data-dir", data};
    o.underXvfb = false;
    const auto r = RunGame(o);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    platform::KeyValueStore after;
    ASSERT_TRUE(after.Open(data + "/store.db"));
    EXPECT_EQ(after.GetString("pij"), record);
}

// The refused run leaves the running one's log alone: not emptied, not
// written into. It says why where it was started, on standard error.
TEST(BinaryTest, ARefusedSecondRunLeavesTheFirstRunsLogAsItIs) {
    e2e::TempDir dir;
    const std::string data = dir / "data";
    std::vector<std::string> env = e2e::GameSettings();
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env = e2e::EnvironmentWith(env);
    // Seen on its standard error once the log has it: by then the first run
    // holds the data folder.
    const std::string logged = "This is NOT an AndroidTV device";
    e2e::RunningChild first({ZALVORA_BINARY, "--headless", "--data-dir", data}, env);
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(first.WaitForOutput(logged, 60)) << first.output();
    const std::string before = e2e::ReadFile(data + "/zalvora.log");
    ASSERT_NE(before.find(logged), std::string::npos) << before;

    RunOptions o;
    o.args = {"--headless", "--frames", "3", "--data-dir", data};
    o.underXvfb = false;
    const auto second = RunGame(o);
    EXPECT_EQ(second.exitCode, 1) << second.output;
    EXPECT_NE(second.output.find("another run of the game is using the data folder"), std::string::npos)
        << second.output;
    // The first run goes on playing (and may log more); what it had logged
    // stays, and nothing of the second run's is among it.
    const std::string after = e2e::ReadFile(data + "/zalvora.log");
    EXPECT_EQ(after.substr(0, before.size()), before) << after;
    EXPECT_EQ(after.find("in use by another run"), std::string::npos) << after;
    EXPECT_EQ(after.find("another run of the game is using"), std::string::npos) << after;
}

}  // namespace
