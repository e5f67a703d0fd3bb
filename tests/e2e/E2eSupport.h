#pragma once
// Helpers for end-to-end tests: a temporary folder, a run of the real
// binary with extra environment (on a private X server or SDL's offscreen
// driver, with a time limit), a desktop window on an engine in the test,
// a PNG reader and mixed sound.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "e2e/ChildProcess.h"

namespace platform {
class Engine;
namespace desktop {
class DesktopBackend;
}
}  // namespace platform

namespace e2e {

// A fresh folder removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The desktop backend on `engine`, in a window of `width` × `height`,
// without sound; null when it cannot start. The world is drawn at the
// render scale given (full size unless told) with anti-aliasing as asked,
// whatever the frame time: the renderer's own choice follows the machine's
// load. Smooth edges are `samples` per pixel (1: the smoothing pass).
std::unique_ptr<platform::desktop::DesktopBackend> OpenWindow(platform::Engine& engine, int width, int height,
                                                              bool antialiasing = false, bool windowDepth = true,
                                                              int samples = 4, float renderScale = 1.f);

using RunResult = ChildResult;

struct RunOptions {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    bool underXvfb = true;  // on an Xvfb of its own, else SDL's offscreen driver (no X server)
    std::string xvfbScreen = "1280x800x24";
    // Well under CTest's limit, so a hang fails with the game's log so far.
    int timeLimitSeconds = 120;
};

// Runs the game binary and waits for it, at most its time limit.
RunResult RunGame(const RunOptions& options);
// The settings ("NAME=value") every run of the game gets in these tests.
std::vector<std::string> GameSettings();

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top-down
    bool ok() const { return width > 0; }
    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    std::size_t DistinctColours() const;
};
Image LoadPng(const std::string& path);
// Loads a picture a test took; with ZALVORA_E2E_KEEP=DIR set, a copy is kept
// there as `keptName`, to look at by eye.
Image LoadAndKeepPng(const std::string& path, const std::string& keptName);

// Sound as mixed for a test.
struct Wave {
    int channels = 0, sampleRate = 0;
    std::vector<float> samples;  // interleaved, [-1, 1]
    bool ok() const { return channels > 0; }
    float Peak() const;
};

std::string ReadFile(const std::string& path);
int CountOccurrences(const std::string& text, const std::string& needle);

}  // namespace e2e
