/*
 * Runs an engine by hand for tests: the constructor picks a data folder, starts log capture and
 * builds the engine. Scene loads and the stepping calls then advance it through Engine::Frame, one
 * call per frame. Scene and stepping calls need a live engine, so they must come before Shutdown.
 */
#include "support/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"

namespace testing_support {
namespace {
std::string MakeTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zalvora-test-XXXXXX").string();
    char* p = mkdtemp(tmpl.data());
    return p ? std::string(p) : std::string();
}

platform::EngineConfig MakeConfig(const DriverOptions& o, const std::string& dir) {
    platform::EngineConfig c;
    // Without a persistent store the engine gets an empty path, though the folder itself is still
    // created.
    c.dataDir = o.persistentStore ? dir : std::string();
    c.screenWidth = o.screenWidth;
    c.screenHeight = o.screenHeight;
    c.logToStderr = o.echoLog;
    return c;
}
}  // namespace

HeadlessDriver::HeadlessDriver(DriverOptions options)
    : options_(std::move(options)),
      dataDir_(options_.dataDir.empty() ? MakeTempDir() : options_.dataDir),
      ownsDir_(options_.dataDir.empty()),
      capturing_((platform::Log::BeginCapture(), true)),
      engine_(std::make_unique<platform::Engine>(MakeConfig(options_, dataDir_))),
      input_(engine_->input()) {}

HeadlessDriver::~HeadlessDriver() {
    // The engine must be gone before its folder is removed; after an earlier Shutdown this reset
    // does nothing.
    Shutdown();
    platform::Log::Reset();
    // A folder passed in through the options stays, so a later driver can reuse it.
    if (ownsDir_ && !dataDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void HeadlessDriver::Shutdown() { engine_.reset(); }

void HeadlessDriver::LoadScene(int index) {
    engine_->LoadScene(index);
    Step();
}

void HeadlessDriver::LoadScene(const std::string& name) {
    engine_->LoadScene(name);
    Step();
}

void HeadlessDriver::Step(int frames, double delta) {
    for (int i = 0; i < frames; ++i) engine_->Frame(delta);
}

void HeadlessDriver::StepSeconds(double seconds, double delta) {
    // Rounds to the nearest whole frame: 0.04 s at 1/60 gives 2.4, so 2 frames.
    const int frames = static_cast<int>(seconds / delta + 0.5);
    Step(frames, delta);
}

bool HeadlessDriver::RunUntil(const std::function<bool()>& pred, int maxFrames, double delta,
                              const std::string& what) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        engine_->Frame(delta);
    }
    // Checks once more, since the last frame may have made pred true.
    if (pred()) return true;
    ADD_FAILURE() << what << " did not happen within " << maxFrames << " frames";
    return false;
}

std::vector<std::string> HeadlessDriver::LogLines() const { return platform::Log::Captured(); }
bool HeadlessDriver::LogContains(const std::string& needle) const { return platform::Log::CapturedContains(needle); }
void HeadlessDriver::ClearLog() { platform::Log::BeginCapture(); }

}  // namespace testing_support
