#include "e2e/E2eSupport.h"

#include "platform/backend/desktop/DesktopBackend.h"

#include <stb_image.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

namespace e2e {

std::unique_ptr<platform::desktop::DesktopBackend> OpenWindow(platform::Engine& engine, int width, int height,
                                                              bool antialiasing, bool windowDepth, int samples,
                                                              float renderScale) {
    platform::desktop::DesktopOptions o;
    o.window.depth = windowDepth;
    o.window.width = width;
    o.window.height = height;
    o.audio = false;
    o.render.renderScale = renderScale;
    o.antialiasing = antialiasing;
    o.render.samples = samples;
    return platform::desktop::DesktopBackend::Start(engine, o);
}

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device rd;
    path_ = (fs::temp_directory_path() / ("zalvora-e2e-" + std::to_string(getpid()) + "-" + std::to_string(rd()))).string();
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::vector<std::string> GameSettings() {
    // Mesa, LLVM and D-Bus keep allocations to the end of the process that
    // LeakSanitizer would report; the game's own code is checked headless.
    std::vector<std::string> set{"ASAN_OPTIONS=detect_leaks=0"};
    // SDL opens the D-Bus session bus at start; where there is none, libdbus
    // would launch one (dbus-launch) in the middle of the game's threaded
    // start-up, which under parallel runs left the game waiting in SDL_Init
    // for the whole time limit. A bus that is not there fails at once (as in
    // e2e::DesktopFixture, where "disabled:" upset LeakSanitizer at exit).
    set.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/zalvora-e2e-bus");
    return set;
}

RunResult RunGame(const RunOptions& o) {
    std::vector<std::string> set = GameSettings();
    std::unique_ptr<Xvfb> x;
    if (o.underXvfb) {
        x = std::make_unique<Xvfb>(o.xvfbScreen);
        if (!x->ok()) {
            RunResult r;
            r.output = "e2e: no X server for the game: " + x->error();
            return r;
        }
        set.push_back("DISPLAY=" + x->display());
    } else {
        set.push_back("SDL_VIDEODRIVER=offscreen");
    }
    for (const auto& [k, v] : o.env) set.push_back(k + "=" + v);
    std::vector<std::string> argv{ZALVORA_BINARY};
    argv.insert(argv.end(), o.args.begin(), o.args.end());
    return RunChild(argv, EnvironmentWith(set), o.timeLimitSeconds);
}

std::size_t Image::DistinctColours() const {
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        seen.insert(rgba[i] | (rgba[i + 1] << 8) | (rgba[i + 2] << 16));
    return seen.size();
}

Image LoadAndKeepPng(const std::string& path, const std::string& keptName) {
    if (const char* keep = std::getenv("ZALVORA_E2E_KEEP")) {
        std::error_code ec;
        std::filesystem::copy_file(path, std::string(keep) + "/" + keptName,
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    return LoadPng(path);
}

Image LoadPng(const std::string& path) {
    Image img;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &n, 4);
    if (!data) {
        img.width = img.height = 0;
        return img;
    }
    img.rgba.assign(data, data + static_cast<std::size_t>(img.width) * img.height * 4);
    stbi_image_free(data);
    return img;
}

float Wave::Peak() const {
    float p = 0;
    for (float s : samples) p = std::fmax(p, std::fabs(s));
    return p;
}

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

int CountOccurrences(const std::string& text, const std::string& needle) {
    int n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
    return n;
}

}  // namespace e2e
