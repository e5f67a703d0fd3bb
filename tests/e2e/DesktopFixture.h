#pragma once
// The engine on the desktop backend in-process, in a window on SDL's
// offscreen driver (no X server) and without a sound device: the base of
// the end-to-end fixtures that draw with the real renderer or pump SDL's
// events. The render scale and anti-aliasing are pinned, so a picture does
// not depend on how fast the machine draws. Any gtest base will do
// (::testing::Test, ::testing::TestWithParam<T>).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Scenes.h"
#include "e2e/E2eSupport.h"
#include "game/ClassWideState.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/ScreenCapture.h"
#include "platform/services/DeviceBridge.h"
#include "support/ScopedEnv.h"

namespace e2e {

struct WindowSetup {
    int width = 320, height = 200;
    bool antialiasing = false;  // smooth edges
    int samples = 4;            // their samples per pixel (1: the smoothing pass instead)
    float renderScale = 1.f;    // of the world's resolution
    bool scenes = false;        // the game's scenes registered on the engine
    bool windowDepth = true;    // false: a window without a depth buffer
};

template <class Base = ::testing::Test>
class DesktopFixture : public Base {
protected:
    // From SetUp, inside ASSERT_NO_FATAL_FAILURE: the engine (its data in
    // the test's folder, its log off standard error) in an open window.
    void OpenWindow(const WindowSetup& setup = {}) {
        zalvora::ResetClassWideState();
        platform::EngineConfig config;
        config.dataDir = dir_ / "data";
        config.logToStderr = false;
        config.screenWidth = setup.width;
        config.screenHeight = setup.height;
        engine_ = std::make_unique<platform::Engine>(config);
        backend_ = e2e::OpenWindow(*engine_, setup.width, setup.height, setup.antialiasing, setup.windowDepth,
                                    setup.samples, setup.renderScale);
        ASSERT_NE(backend_, nullptr) << "no window on SDL's offscreen driver";
        if (setup.scenes) content::RegisterScenes(*engine_);
    }
    void TearDown() override {
        // The engine first: its modules free their GL objects while the
        // window's context still exists.
        engine_.reset();
        backend_.reset();
        platform::DeviceBridge::Install(nullptr);
        zalvora::ResetClassWideState();
    }

    platform::Engine& engine() { return *engine_; }
    platform::desktop::DesktopBackend& backend() { return *backend_; }
    const TempDir& dir() const { return dir_; }

    // Asks for a picture of the next frame, runs `frame` (which draws it)
    // and loads it; with ZALVORA_E2E_KEEP=DIR a copy is kept as `keptName`.
    template <typename Frame>
    Image Shot(const std::string& keptName, Frame frame) {
        const std::string path = dir_ / "shot.png";
        platform::ScreenCapture::CaptureScreenshot(path);
        frame();
        return LoadAndKeepPng(path, keptName);
    }

private:
    // Set for the fixture's life and put back after it.
    testing_support::ScopedEnv video_{"SDL_VIDEODRIVER", "offscreen"};
    testing_support::ScopedEnv sound_{"ALSOFT_DRIVERS", "null"};
    // No session bus for SDL to reach (the developer's own included): one
    // that is not there fails at once. The window's own fallback without one
    // ("disabled:") left LeakSanitizer a bad thread-local block to scan at
    // exit under CTest (it crashed after the test had passed).
    testing_support::ScopedEnv bus_{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zalvora-e2e-bus"};
    TempDir dir_;
    std::unique_ptr<platform::desktop::DesktopBackend> backend_;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace e2e
