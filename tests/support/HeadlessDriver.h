#pragma once
// Test driver: an engine on the headless backend with a fresh temporary
// data folder, stepped by hand at a fixed delta, fed scripted input, with
// the log captured.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/headless/ScriptedInput.h"
#include "platform/core/Engine.h"

namespace testing_support {

struct DriverOptions {
    bool persistentStore = true;  // a real store file in the temporary folder
    std::string dataDir;          // reuse this folder (a "new process" on old data)
    int screenWidth = 1280;
    int screenHeight = 800;
    bool echoLog = false;         // also print log lines to stderr
};

class HeadlessDriver {
public:
    explicit HeadlessDriver(DriverOptions options = {});
    ~HeadlessDriver();

    platform::Engine& engine() { return *engine_; }
    platform::ScriptedInput& input() { return input_; }
    const std::string& dataDir() const { return dataDir_; }

    void RegisterScene(int index, const std::string& name, platform::Engine::SceneBuilder builder) {
        engine_->RegisterScene(index, name, std::move(builder));
    }
    // Loads a scene and runs one frame so that it exists.
    void LoadScene(int index);
    void LoadScene(const std::string& name);

    static constexpr double kDefaultDelta = 1.0 / 60.0;
    void Step(int frames = 1, double delta = kDefaultDelta);
    // Steps until pred holds; fails the current test (and returns false)
    // when it still does not after maxFrames.
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 600, double delta = kDefaultDelta,
                  const std::string& what = "condition");
    void StepSeconds(double seconds, double delta = kDefaultDelta);

    std::vector<std::string> LogLines() const;
    bool LogContains(const std::string& needle) const;
    void ClearLog();

    // Ends this engine (a normal quit: the store is written) so that a new
    // driver on the same dataDir plays the part of a new process.
    void Shutdown();

private:
    DriverOptions options_;
    std::string dataDir_;
    bool ownsDir_ = false;
    bool capturing_ = false;  // set before the engine exists: its start-up lines are captured too
    std::unique_ptr<platform::Engine> engine_;
    platform::ScriptedInput input_;
};

}  // namespace testing_support
