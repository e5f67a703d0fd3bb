// Zalvora: command line, backend choice and the main loop.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "content/Bot.h"
#include "content/Scenes.h"
#include "game/PlayerInfo.h"
#include "game/managers/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ScreenCapture.h"

#ifdef ZALVORA_HAS_DESKTOP
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/FramePacer.h"
#endif

namespace {

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/zalvora";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/zalvora";
    return "./zalvora-data";
}

#ifndef ZALVORA_HAS_DESKTOP
// Sleeps so that frames start 1/targetFrameRate apart.
class FramePacer {
public:
    double Wait(int fps) {
        using clock = std::chrono::steady_clock;
        const auto period = std::chrono::duration<double>(1.0 / (fps > 0 ? fps : 60));
        const auto target = last_ + std::chrono::duration_cast<clock::duration>(period);
        auto now = clock::now();
        if (now < target) {
            std::this_thread::sleep_until(target);
            now = clock::now();
        }
        const double dt = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return dt;
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};
#else
using platform::desktop::FramePacer;
#endif

// "WxH" with both parts in [64, 16384].
bool ParseWindowSize(const std::string& s, int& w, int& h) {
    char x = 0;
    char rest = 0;
    if (std::sscanf(s.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    return w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

// Peak resident memory of this process in KiB (0 where unknown).
long PeakRssKib() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// --stats: start-up to the first presented frame, the median work time of a
// frame (pacing sleep left out) and peak memory, for the benchmarks.
void WriteStats(const std::string& path, double firstFrameMs, std::vector<double> frameMs) {
    std::ofstream out(path);
    if (!out) {
        platform::Log::Write("stats file '" + path + "' cannot be written");
        return;
    }
    double median = 0;
    if (!frameMs.empty()) {
        std::sort(frameMs.begin(), frameMs.end());
        median = frameMs[frameMs.size() / 2];
    }
    out << "first_frame_ms " << firstFrameMs << "\n"
        << "frame_ms_median " << median << "\n"
        << "frames " << frameMs.size() << "\n"
        << "peak_rss_kib " << PeakRssKib() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    const auto processStart = std::chrono::steady_clock::now();
    CLI::App cli{"Zalvora: penalty kicks on the beach"};
    std::string dataDir = DefaultDataDir();
    bool headless = false;
    bool fullscreen = false;
    long frames = -1;
    std::string windowSize = "1280x800";
    std::string screenshot;
    std::string stats;
    cli.set_version_flag("--version", std::string("zalvora ") + ZALVORA_VERSION);
    cli.add_option("--data-dir", dataDir, "Folder for the saves, the log and screenshots");
    cli.add_flag("--headless", headless, "No window, no sound: the null backends");
    cli.add_option("--frames", frames, "Quit after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame to FILE at the end of the run");
    cli.add_option("--window", windowSize, "Window size WxH (default 1280x800)")
        ->check([](const std::string& s) {
            int w = 0, h = 0;
            return ParseWindowSize(s, w, h) ? std::string() : std::string("expected WxH, e.g. 1280x800");
        });
    cli.add_flag("--fullscreen", fullscreen, "Start in full screen (F11 toggles)");
    cli.add_option("--stats", stats, "Write start-up, frame-time and memory figures to FILE at the end");
    std::string play;
    bool demo = false;
    cli.add_option("--play", play, "Start a match at once: normal (5 attempts) or tempo (time trial)")
        ->check(CLI::IsMember({"normal", "tempo"}));
    cli.add_flag("--demo", demo,
                 "A bot plays one match through input; each kick's outcome is printed, then the goals");
    CLI11_PARSE(cli, argc, argv);

    int width = 1280, height = 800;
    ParseWindowSize(windowSize, width, height);

    platform::EngineConfig config;
    config.dataDir = dataDir;
    config.screenWidth = width;
    config.screenHeight = height;

#ifdef ZALVORA_HAS_DESKTOP
    // Declared before the engine so it is destroyed after it: the engine's
    // modules free their GL objects while the context still exists.
    std::unique_ptr<platform::desktop::DesktopBackend> backend;
#endif
    platform::Engine engine(config);
    content::RegisterScenes(engine);

#ifndef ZALVORA_HAS_DESKTOP
    if (!headless) platform::Log::Write("desktop backend not available in this build, running headless");
#endif

    // The screenshot goes where the command line says (relative to the
    // working folder), not into the data folder.
    std::error_code ec;
    const std::string shotPath =
        screenshot.empty() ? std::string() : std::filesystem::absolute(screenshot, ec).string();
    bool shotTaken = screenshot.empty();
    auto requestShot = [&] {
        if (shotTaken) return;
        shotTaken = true;
#ifdef ZALVORA_HAS_DESKTOP
        if (backend) {
            platform::ScreenCapture::CaptureScreenshot(shotPath);
            return;
        }
#endif
        platform::Log::Write("no screenshot without a window: " + shotPath);
    };

    if (demo && play.empty()) play = "normal";
    if (play.empty()) engine.LoadScene(content::kSplashScene);
    else content::PlayDirectly(engine, play == "tempo" ? zalvora::ModoDeJogo::POR_TEMPO : zalvora::ModoDeJogo::NORMAL);

#ifdef ZALVORA_HAS_DESKTOP
    if (!headless) {
        // A first frame with no time passing builds the scene on a helper
        // thread while the window opens on this one; it is not shown. The
        // engine is touched by that thread alone until it is joined.
        auto firstFrame = std::async(std::launch::async, [&engine] { engine.Frame(0); });
        platform::desktop::DesktopOptions options;
        options.window.width = width;
        options.window.height = height;
        options.window.fullscreen = fullscreen;
        backend = platform::desktop::DesktopBackend::Begin(options);
        firstFrame.get();
        if (!backend->Finish(engine)) {
            backend.reset();
            platform::Log::Write("no window could be opened, running headless");
        }
    }
#endif

    std::unique_ptr<content::Bot> bot;
    if (demo) {
        bot = std::make_unique<content::Bot>(engine, 1);
        bot->acceptRevive = false;  // one match: a declined revive ends it
        bot->onOutcome = [](content::KickOutcome o) { std::printf("%s\n", content::ToString(o)); };
    }
    bool windowed = false;
#ifdef ZALVORA_HAS_DESKTOP
    windowed = backend != nullptr;
#endif
    FramePacer pacer;
    using Clock = std::chrono::steady_clock;
    double firstFrameMs = 0;
    std::vector<double> frameMs;
    for (long n = 0; frames < 0 || n < frames; ++n) {
        // Without a window the clock is fixed: frames run as fast as they can.
        const double dt = windowed ? pacer.Wait(engine.targetFrameRate()) : 1.0 / 60.0;
        const auto frameStart = Clock::now();
        if (bot) bot->BeforeFrame();
#ifdef ZALVORA_HAS_DESKTOP
        if (backend) backend->PumpEvents(engine);
#endif
        if (frames >= 0 && n == frames - 1) requestShot();
        engine.Frame(dt);
        const auto frameEnd = Clock::now();
        if (n == 0) firstFrameMs = std::chrono::duration<double, std::milli>(frameEnd - processStart).count();
        else if (!stats.empty()) frameMs.push_back(std::chrono::duration<double, std::milli>(frameEnd - frameStart).count());
        if (bot) {
            bot->AfterFrame();
            if (bot->matchOver()) {
                std::printf("goals %d\n", zalvora::PlayerInfo::GetInstance()->GetGols());
                std::fflush(stdout);
                break;
            }
        }
        if (engine.quitRequested()) break;
    }
    if (!shotTaken) {
        // Ended by a quit: one more frame, with no time passing, to picture.
        requestShot();
        engine.Frame(0);
    }
    if (!stats.empty()) WriteStats(stats, firstFrameMs, std::move(frameMs));
    return EXIT_SUCCESS;
}
