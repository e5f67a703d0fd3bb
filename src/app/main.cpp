// Zalvora: command line, backend choice and the main loop.
//
// main() reads top to bottom as the start-up does: parse the command line,
// make the engine with its scenes, pick the first scene, open the window
// (building that scene meanwhile), then run frames until the run ends.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/FrameStats.h"
#include "content/AdsFacade.h"
#include "content/Beach.h"
#include "content/Bot.h"
#include "content/MatchSounds.h"
#include "content/MenuBot.h"
#include "content/Scenes.h"
#include "game/PlayerInfo.h"
#include "game/managers/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Background.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ScreenCapture.h"
#include "platform/services/DeviceBridge.h"

#ifdef ZALVORA_HAS_DESKTOP
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/FramePacer.h"
#include "platform/backend/desktop/SdlDevice.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// The start-up's phases as debug lines ("start-up: <phase> at <ms>"), in
// milliseconds from the process's start, so that what the first frame
// waits for can be read off a run with --debug-log.
Clock::time_point gProcessStart;
void StartupPhase(const char* what) {
    if (!platform::Log::debug()) return;
    char line[160];
    std::snprintf(line, sizeof line, "start-up: %s at %.1f ms", what,
                  std::chrono::duration<double, std::milli>(Clock::now() - gProcessStart).count());
    platform::Log::Debug(line);
}

struct Options {
    std::string dataDir;
    bool headless = false;
    bool fullscreen = false;
    long frames = -1;  // -1: until a quit
    int width = 1280;
    int height = 800;
    std::string screenshot;
    std::string stats;
    std::string play;  // "", "normal" or "tempo"
    bool menu = false;  // start at the main menu
    bool demo = false;
    std::optional<bool> antialiasing;  // unset: as remembered
    float renderScale = 0.f;           // 0: chosen at start from the driver
    bool tv = false;
    bool gles = false;
    int unpacedFps = 0;  // > 0: frames back to back, each 1/unpacedFps s of game time
    bool debugLog = false;
};

// SDL's folder for the app (on Linux the XDG one below, which is what a
// build without SDL works out itself).
std::string DefaultDataDir() {
#ifdef ZALVORA_HAS_DESKTOP
    if (auto folder = platform::desktop::PreferredDataFolder("zalvora")) return *folder;
#endif
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/zalvora";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/zalvora";
    return "./zalvora-data";
}

// A whole decimal number, nothing before or after it; none when it is not
// one or is beyond the type (from_chars says so rather than wrapping).
template <typename T> std::optional<T> WholeNumber(std::string_view s) {
    T v{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// "WxH" with both parts in [64, 16384].
bool ParseWindowSize(const std::string& s, int& w, int& h) {
    const auto x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    const auto width = WholeNumber<int>(std::string_view(s).substr(0, x));
    const auto height = WholeNumber<int>(std::string_view(s).substr(x + 1));
    if (!width || !height) return false;
    w = *width;
    h = *height;
    return w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

// The options, or the exit code when the run ends here (--help, --version,
// a bad option).
std::optional<int> ParseCommandLine(int argc, char** argv, Options& o) {
    CLI::App cli{"Zalvora: penalty kicks on the beach"};
    std::string windowSize = "1280x800";
    cli.set_version_flag("--version", std::string("zalvora ") + ZALVORA_VERSION);
    auto* dataDir = cli.add_option("--data-dir", o.dataDir, "Folder for the saves, the log and screenshots")
        ->check([](const std::string& s) {
            // An empty name would leave the game without a file to save in.
            return s.empty() ? std::string("the folder name is empty") : std::string();
        });
    cli.add_flag("--headless", o.headless, "No window, no sound: the null backends");
    std::string frames;
    cli.add_option("--frames", frames, "Quit after this many frames")->check([](const std::string& s) {
        if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos)
            return std::string("expected a whole number of frames, 0 or more");
        return WholeNumber<long>(s) ? std::string()
                                    : "out of range: at most " + std::to_string(std::numeric_limits<long>::max());
    });
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to FILE at the end of the run");
    cli.add_option("--window", windowSize, "Window size WxH (default 1280x800)")
        ->check([](const std::string& s) {
            int w = 0, h = 0;
            return ParseWindowSize(s, w, h) ? std::string() : std::string("expected WxH, e.g. 1280x800");
        });
    cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 toggles)");
    cli.add_option("--stats", o.stats, "Write start-up, frame-time and memory figures to FILE at the end");
    auto* playOption =
        cli.add_option("--play", o.play, "Start a match at once: normal (5 attempts) or tempo (time trial)")
            ->check(CLI::IsMember({"normal", "tempo"}));
    cli.add_flag("--menu", o.menu, "Start at the main menu, without the splash")->excludes(playOption);
    cli.add_flag("--demo", o.demo,
                 "A bot plays one match through input; each kick's outcome is printed, then the goals");
    bool noAa = false, aa = false;
    auto* noAaFlag = cli.add_flag("--no-aa", noAa, "Turn anti-aliasing off (remembered for the next starts)");
    cli.add_flag("--aa", aa, "Turn anti-aliasing back on (remembered)")->excludes(noAaFlag);
    cli.add_option("--render-scale", o.renderScale,
                   "Draw the world at this fraction of the window's resolution, 0.25 to 1 "
                   "(default: chosen once from the driver: full size on a GPU; on a software rasterizer half size "
                   "with anti-aliasing, else full size unless its measured fill rate is too slow)")
        ->check(CLI::Range(0.25f, 1.0f))
        // Not a number passes every comparison of the range.
        ->check([](const std::string& s) {
            float v = 0;
            return CLI::detail::lexical_cast(s, v) && !std::isfinite(v) ? std::string("not a finite number")
                                                                        : std::string();
        });
    cli.add_flag("--tv", o.tv,
                 "Act as a TV box: driven by controller or keys, the splash waits for select, no pause button");
    cli.add_flag("--gles", o.gles,
                 "Draw through an OpenGL ES 3.0 context, as on a phone (also ZALVORA_GLES=1)");
    cli.add_flag("--unpaced{60}", o.unpacedFps,
                 "Run frames back to back as fast as they are drawn, each 1/60 s of game time "
                 "(--unpaced=N: 1/N s, N from 10 to 240): the same run on any machine")
        ->check(CLI::Range(10, 240));
    cli.add_flag("--debug-log", o.debugLog, "Also log debug lines: the start-up's phases with their times");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    // Asked only when not given: SDL makes the folder it names.
    if (dataDir->count() == 0) o.dataDir = DefaultDataDir();
    ParseWindowSize(windowSize, o.width, o.height);
    if (!frames.empty()) o.frames = *WholeNumber<long>(frames);
    if (noAa) o.antialiasing = false;
    if (aa) o.antialiasing = true;
    return std::nullopt;
}

// The window side of the run: absent in headless runs, in builds without
// the desktop backend and when no window can be opened.
class Window {
public:
    // A first frame with no time passing builds the scene on a helper thread
    // while the window opens on this one; it is not shown. The engine is
    // touched by that thread alone until it is joined.
    void Open(platform::Engine& engine, const Options& o) {
#ifdef ZALVORA_HAS_DESKTOP
        if (o.headless) return;
        platform::desktop::DesktopOptions options;
        options.window.width = o.width;
        options.window.height = o.height;
        options.window.fullscreen = o.fullscreen;
        options.window.gles = o.gles;
        options.antialiasing = o.antialiasing;
        options.render.renderScale = o.renderScale;
        // Asked of the store before the helper thread owns the engine.
        options.window.depth = platform::desktop::DesktopBackend::WorldMayDrawIntoWindow(engine.store(), options);
        auto firstFrame = platform::StartInBackground("the first frame", [&engine] {
            engine.Frame(0);
            StartupPhase("first scene built");
        });
        backend_ = platform::desktop::DesktopBackend::Begin(options);
        StartupPhase("window open");
        firstFrame.get();
        StartupPhase("first scene joined");
        const bool finished = backend_->Finish(engine);
        StartupPhase("renderer installed");
        if (!finished) {
            backend_.reset();
            platform::Log::Write("no window could be opened, running headless");
        }
#else
        (void)engine;
        if (!o.headless) platform::Log::Write("desktop backend not available in this build, running headless");
#endif
    }

    bool open() const {
#ifdef ZALVORA_HAS_DESKTOP
        return backend_ != nullptr;
#else
        return false;
#endif
    }

    // The delta of the next frame. With a window, frames are paced to the
    // target rate on the wall clock; without one the clock is fixed and
    // frames run as fast as they can, as they do unpaced (at their own rate).
    double NextDelta(platform::Engine& engine, int unpacedFps) {
        if (unpacedFps > 0) return 1.0 / unpacedFps;
#ifdef ZALVORA_HAS_DESKTOP
        if (backend_) return pacer_.Wait(engine.targetFrameRate());
#endif
        (void)engine;
        return 1.0 / 60.0;
    }

    void PumpEvents(platform::Engine& engine) {
#ifdef ZALVORA_HAS_DESKTOP
        if (backend_) backend_->PumpEvents(engine);
#else
        (void)engine;
#endif
    }

private:
#ifdef ZALVORA_HAS_DESKTOP
    std::unique_ptr<platform::desktop::DesktopBackend> backend_;
    platform::desktop::FramePacer pacer_;
#endif
};

// --screenshot: one picture of the last frame, asked for once.
class Screenshot {
public:
    // The path is taken as the command line says (relative to the working
    // folder), not into the data folder.
    explicit Screenshot(const std::string& file) {
        std::error_code ec;
        if (!file.empty()) path_ = std::filesystem::absolute(file, ec).string();
        taken_ = file.empty();
    }
    bool taken() const { return taken_; }
    void Request(const Window& window) {
        if (taken_) return;
        taken_ = true;
        if (window.open()) platform::ScreenCapture::CaptureScreenshot(path_);
        else platform::Log::Write("no screenshot without a window: " + path_);
    }

private:
    std::string path_;
    bool taken_ = true;
};

void LoadFirstScene(platform::Engine& engine, const Options& o) {
    // Without --play the game starts as a player sees it, at the splash (the
    // demo too: its bot goes through the menu).
    if (o.menu) engine.LoadScene(content::kMatchScene);
    else if (o.play.empty()) engine.LoadScene(content::kSplashScene);
    else
        content::PlayDirectly(engine,
                              o.play == "tempo" ? zalvora::ModoDeJogo::POR_TEMPO : zalvora::ModoDeJogo::NORMAL);
}

std::unique_ptr<content::Bot> MakeDemoBot(platform::Engine& engine, const Options& o) {
    if (!o.demo) return nullptr;
    auto bot = std::make_unique<content::Bot>(engine, 1);
    bot->acceptRevive = false;  // one match: a declined revive ends it
    // Then through the game over: the result saved as "Demo" by the name
    // field and the save button; the run ends at the leaderboard it opens.
    bot->afterMatch = content::Bot::AfterMatch::SaveAndShowLeaderboard;
    bot->name = "Demo";
    // Flushed at once: a demo killed by its caller's time limit still shows its kicks.
    bot->onOutcome = [](content::KickOutcome k) {
        std::printf("%s\n", content::ToString(k));
        std::fflush(stdout);
    };
    return bot;
}

// Frames until the frame count is reached, a quit is asked or the demo
// has played its match through to the leaderboard.
void RunFrames(platform::Engine& engine, const Options& o, Window& window, Screenshot& shot,
               content::Bot* bot, Clock::time_point processStart) {
    app::FrameStats stats;
    double cpuAfterFirst = 0;
    bool goalsPrinted = false;
    std::unique_ptr<content::MenuBot> menuBot;
    if (bot) menuBot = std::make_unique<content::MenuBot>(engine);
    for (long n = 0; o.frames < 0 || n < o.frames; ++n) {
        const double dt = window.NextDelta(engine, o.unpacedFps);
        const auto frameStart = Clock::now();
        window.PumpEvents(engine);
        // After the window's own events, so that they do not move the bots' pointer.
        if (menuBot) menuBot->BeforeFrame();
        if (bot) bot->BeforeFrame();
        if (o.frames >= 0 && n == o.frames - 1) shot.Request(window);
        engine.Frame(dt);
        const auto frameEnd = Clock::now();
        if (n == 0) {
            StartupPhase("first frame presented");
            // What waited for the first picture starts now.
            platform::FirstFrameGate::Open();
            stats.SetFirstFrameMs(std::chrono::duration<double, std::milli>(frameEnd - processStart).count());
            cpuAfterFirst = app::ProcessCpuMs();
        } else {
            stats.AddFrameMs(std::chrono::duration<double, std::milli>(frameEnd - frameStart).count());
            stats.SetCpuMs(app::ProcessCpuMs() - cpuAfterFirst);
        }
        if (bot) {
            bot->AfterFrame();
            if (bot->matchOver() && !goalsPrinted) {
                std::printf("goals %d\n", zalvora::PlayerInfo::GetInstance()->GetGols());
                std::fflush(stdout);
                goalsPrinted = true;
            }
            if (bot->finished()) break;
        }
        if (engine.quitRequested()) break;
    }
    if (!shot.taken()) {
        // Ended by a quit: one more frame, with no time passing, to picture.
        shot.Request(window);
        engine.Frame(0);
    }
    if (!o.stats.empty()) stats.Write(o.stats);
}

int Run(const Options& o, Clock::time_point processStart) {
    platform::EngineConfig config;
    config.dataDir = o.dataDir;
    config.screenWidth = o.width;
    config.screenHeight = o.height;
    // Declared before the engine so it is destroyed after it: the engine's
    // modules free their GL objects while the context still exists.
    Window window;
    // The sounds are made on other threads once the first frame is shown
    // (no picture needs them; beside the window they slowed its opening);
    // one played before that waits for its clip.
    content::PrepareSounds();
    // The match scene's textures likewise: a start at the splash then builds
    // that scene without painting them.
    content::PrepareBeachTextures();
    platform::Engine engine(config);
    StartupPhase("engine and store open");
    // One run per data folder: a second one would write its results over
    // the first one's (the store has said why in the log).
    if (engine.store().lockedOut()) {
        platform::Log::Write("another run of the game is using the data folder '" + o.dataDir +
                             "': not starting (close it, or give this one another --data-dir)");
        return EXIT_FAILURE;
    }
    content::RegisterScenes(engine);
    // No advertising SDK on the desktop: the revive's video is simulated.
    content::InstallSimulatedAds();
    if (o.tv) platform::DeviceBridge::Install(std::make_shared<platform::DesktopDeviceBridge>(true));
    LoadFirstScene(engine, o);
    StartupPhase("scenes registered");
    Screenshot shot(o.screenshot);
    try {
        window.Open(engine, o);
        const auto bot = MakeDemoBot(engine, o);
        RunFrames(engine, o, window, shot, bot.get(), processStart);
    } catch (const std::exception& e) {
        // Logged while the engine (and its log file) still exists; the
        // engine then shuts down normally, so the store is still written.
        platform::Log::Write(std::string("exception in the main loop: ") + e.what());
        return EXIT_FAILURE;
    } catch (...) {
        platform::Log::Write("exception in the main loop");
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    const auto processStart = Clock::now();
    gProcessStart = processStart;
    try {
#ifdef ZALVORA_HAS_DESKTOP
        // The device's answers (files, languages, TV, log) through SDL, before anything asks.
        platform::desktop::InstallSdlDevice();
#endif
        Options options;
        if (const auto exitCode = ParseCommandLine(argc, argv, options)) return *exitCode;
        platform::Log::SetDebug(options.debugLog);
        platform::FirstFrameGate::Hold();
        StartupPhase("command line read");
        return Run(options, processStart);
    } catch (const std::exception& e) {
        platform::Log::Write(std::string("exception in the main loop: ") + e.what());
    } catch (...) {
        platform::Log::Write("exception in the main loop");
    }
    return EXIT_FAILURE;
}
