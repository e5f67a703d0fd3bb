// Full screen asked for with no window manager to grant it (a bare X
// server, as on a kiosk or a TV box): the window keeps its size, and the
// game must keep drawing at that size rather than at the screen's.
#include <gtest/gtest.h>

#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "e2e/ChildProcess.h"
#include "e2e/E2eSupport.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/core/Engine.h"
#include "support/ScopedEnv.h"

namespace {

using namespace platform;

TEST(FullscreenTest, F11WithoutAWindowManagerKeepsTheEngineAtTheWindowsRealSize) {
    e2e::Xvfb x("1920x1080x24");
    ASSERT_TRUE(x.ok()) << x.error();
    testing_support::ScopedEnv display{"DISPLAY", x.display()};
    testing_support::ScopedEnv video{"SDL_VIDEODRIVER", "x11"};
#if defined(__SANITIZE_ADDRESS__)
    // The X11 GL driver keeps allocations to the end of the process from a
    // library it has unloaded by then, which no suppression can name.
    __lsan_disable();
#endif
    EngineConfig config;
    config.logToStderr = false;
    auto engine = std::make_unique<Engine>(config);
    auto backend = e2e::OpenWindow(*engine, 1280, 800);
    ASSERT_NE(backend, nullptr);
    auto frame = [&] {
        backend->PumpEvents(*engine);
        engine->Frame(1.0 / 60);
    };
    frame();
    ASSERT_EQ(engine->screenWidth(), 1280);
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "into full screen" : "back");
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F11;
        e.key.windowID = SDL_GetWindowID(backend->window().sdlWindow());
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
        for (int i = 0; i < 5; ++i) frame();
        EXPECT_EQ(backend->window().fullscreen(), on);
        EXPECT_EQ(engine->screenWidth(), 1280);
        EXPECT_EQ(engine->screenHeight(), 800);
    }
    engine.reset();  // its renderer goes while the window's context is still there
    backend.reset();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
}

}  // namespace
