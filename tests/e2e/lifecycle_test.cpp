// The app's life on a phone or a TV box, through SDL events injected on the
// offscreen driver: the remote's centre button, going to the background
// and being ended (the store is written before the event is left), coming
// back, and a GL context the system dropped meanwhile.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "content/Scenes.h"
#include "e2e/E2eSupport.h"
#include "game/ClassWideState.h"
#include "game/managers/GameManager.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/GlRenderer.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/ScreenCapture.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/DeviceBridge.h"
#include "platform/ui/GUI.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiTesting.h"
#include "support/ScopedEnv.h"

namespace {

using namespace platform;
namespace ut = platform::ui_testing;

// The int stored under key in the file, read by a connection of its own
// (so it is what reached the disk, not what the game holds in memory).
std::optional<int> StoredInt(const std::string& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<int> out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM store WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

class PauseProbe : public Component {
public:
    void OnApplicationPause(bool paused) override { (paused ? pauses : resumes)++; }
    int pauses = 0, resumes = 0;
};

class LifecycleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EngineConfig config;
        config.dataDir = dir_ / "data";
        config.logToStderr = false;
        engine_ = std::make_unique<Engine>(config);
        backend_ = e2e::OpenWindow(*engine_, 320, 200);
        ASSERT_NE(backend_, nullptr);
        Frame();
    }
    void TearDown() override {
        engine_.reset();
        backend_.reset();
    }
    void Frame() {
        backend_->PumpEvents(*engine_);
        engine_->Frame(1.0 / 60);
    }
    static void Push(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    std::string storeFile() const { return dir_ / "data/store.db"; }

    e2e::TempDir dir_;
    testing_support::ScopedEnv video_{"SDL_VIDEODRIVER", "offscreen"};
    std::unique_ptr<desktop::DesktopBackend> backend_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(LifecycleFixture, TheRemotesCentreButtonIsFire1AndEnter) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_SELECT;
    SDL_PushEvent(&e);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetKeyDown(Key::Enter));
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Enter));
    EXPECT_FALSE(Input::GetButton("Fire1"));
}

// Each of these may be the last thing the game hears: what it holds in
// memory is on disk once the pump that read the event returns.
TEST_F(LifecycleFixture, BackgroundTerminationAndAClosedWindowWriteTheStore) {
    const struct {
        const char* what;
        Uint32 type;
        bool quits;
    } cases[] = {
        {"will enter background", SDL_APP_WILLENTERBACKGROUND, false},
        {"terminating", SDL_APP_TERMINATING, true},
        {"window closed", SDL_QUIT, true},
    };
    int value = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine_->store().SetInt("gols", ++value);
        ASSERT_EQ(StoredInt(storeFile(), "gols"), (value == 1 ? std::nullopt : std::optional<int>(value - 1)));
        Push(c.type);
        backend_->PumpEvents(*engine_);
        EXPECT_EQ(StoredInt(storeFile(), "gols"), value);
        EXPECT_EQ(engine_->store().pendingChanges(), 0u);
        EXPECT_EQ(engine_->quitRequested(), c.quits);
    }
}

// Android sends the notice from its own thread and may stop the app as soon
// as that call returns: the store is written inside the call, while the
// game's thread goes on with its own frames.
TEST_F(LifecycleFixture, ANoticeFromAnotherThreadReturnsOnlyOnceTheStoreIsWritten) {
    engine_->store().SetInt("gols", 7);
    std::optional<int> seenOnReturn;
    std::thread system([&] {
        Push(SDL_APP_WILLENTERBACKGROUND);
        seenOnReturn = StoredInt(storeFile(), "gols");
    });
    system.join();
    EXPECT_EQ(seenOnReturn, 7);
    Frame();  // the queued notice then pauses the game
    EXPECT_TRUE(engine_->paused());
}

TEST_F(LifecycleFixture, TheGamePausesInTheBackgroundAndResumesInTheForeground) {
    auto& probe = SceneObject::Create("probe").AddComponent<PauseProbe>();
    Frame();
    Push(SDL_APP_WILLENTERBACKGROUND);
    Push(SDL_APP_DIDENTERBACKGROUND);
    Frame();
    EXPECT_TRUE(engine_->paused());
    Push(SDL_APP_WILLENTERFOREGROUND);
    Push(SDL_APP_DIDENTERFOREGROUND);
    Frame();
    EXPECT_FALSE(engine_->paused());
    EXPECT_EQ(probe.pauses, 1);
    EXPECT_EQ(probe.resumes, 1);
    // Nothing else changed on the way: the same renderer draws on.
    EXPECT_FALSE(backend_->window().TakeContextLost());
}

class Label : public Component {
public:
    void OnGUI() override {
        GUIStyle s;
        s.fontSize = 40;
        s.textColor = {1, 1, 1, 1};
        s.backgroundColor = {0.1f, 0.1f, 0.1f, 1};
        GUI::Box(Rect(10, 10, 200, 60), "Gol!", s);
    }
};

// Android drops the context of an app in the background; SDL makes a new
// one on the way back and says so. Every program, mesh and texture is then
// made again, and the picture is the one from before.
TEST_F(LifecycleFixture, ALostContextIsRebuiltAndThePictureComesBack) {
    auto& cam = SceneObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().SetBackgroundColor({0.2f, 0.3f, 0.5f, 1});
    auto& box = SceneObject::Create("box");
    box.transform().SetPosition({0, 0, 5});
    auto& r = box.AddComponent<MeshRenderer>();
    r.mesh = Mesh::Box(glm::vec3(2.f));
    r.sharedMaterial = Material::Create({1, 1, 1, 1}, Texture::Checker(64, 64, 4, 4, {1, 0, 0, 1}, {1, 1, 0, 1}));
    r.sharedMaterial->lit = false;
    SceneObject::Create("label").AddComponent<Label>();
    auto shot = [&](const std::string& name) {
        ScreenCapture::CaptureScreenshot(dir_ / name);
        Frame();
        return e2e::LoadAndKeepPng(dir_ / name, "lost-context-" + name);
    };
    Frame();
    const e2e::Image before = shot("before.png");
    ASSERT_TRUE(before.ok());
    const auto uploadsOfAFreshStart = engine_->FindModule<desktop::GlRenderer>()->uploads();

    // What SDL does on Android: a fresh context made current, the old one gone.
    SDL_Window* w = backend_->window().sdlWindow();
    SDL_GLContext lost = SDL_GL_GetCurrentContext();
    ASSERT_NE(SDL_GL_CreateContext(w), nullptr) << SDL_GetError();
    SDL_GL_DeleteContext(lost);
    Push(SDL_RENDER_DEVICE_RESET);
    Log::BeginCapture();
    const e2e::Image after = shot("after.png");
    const auto lines = Log::EndCapture();
    ASSERT_TRUE(after.ok());

    const auto* renderer = engine_->FindModule<desktop::GlRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Everything was sent again, as at the start (a kept renderer sends nothing more).
    EXPECT_EQ(renderer->uploads(), uploadsOfAFreshStart);
    ASSERT_EQ(after.width, before.width);
    ASSERT_EQ(after.height, before.height);
    int differing = 0;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x)
            for (int c = 0; c < 3; ++c)
                if (std::abs(before.At(x, y)[c] - after.At(x, y)[c]) > 8) {
                    ++differing;
                    break;
                }
    EXPECT_LT(differing, before.width * before.height / 200) << "pixels that differ";
    EXPECT_GT(after.DistinctColours(), 4u);
    bool said = false;
    for (const auto& l : lines) said = said || l.find("OpenGL context lost") != std::string::npos;
    EXPECT_TRUE(said);
}

// A TV box with nothing but its remote: the d-pad's arrows, the centre
// button (Select) and back. From the splash into a match, paused with back,
// and out to the menu.
TEST_F(LifecycleFixture, ATvRemoteAloneGoesFromTheSplashToAMatchAndBack) {
    zalvora::ResetClassWideState();
    DeviceBridge::Install(std::make_shared<DesktopDeviceBridge>(true));
    content::RegisterScenes(*engine_);
    engine_->LoadScene(content::kSplashScene);
    auto press = [&](SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
        Frame();
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
        Frame();
    };
    auto runUntil = [&](auto done, int frames, const char* what) {
        for (int i = 0; i < frames && !done(); ++i) Frame();
        ASSERT_TRUE(done()) << what;
    };
    auto focused = [&] {
        SceneObject* o = engine_->GetModule<UiModule>().selected();
        return o ? o->name() : std::string();
    };
    // Moves the focus down to the widget, as far as the screen has widgets.
    auto focus = [&](const std::string& name) {
        for (int i = 0; i < 8 && focused() != name; ++i) press(SDLK_DOWN);
        ASSERT_EQ(focused(), name);
    };
    runUntil([&] { return ut::VisibleInHierarchy("MsgPressSelect"); }, 900, "the splash waits for select");
    press(SDLK_SELECT);
    runUntil([&] { return engine_->activeScene().index == content::kMatchScene && ut::FindWidget("btJogar"); }, 900,
             "the menu");
    runUntil([&] { return ut::Interactable("btJogar"); }, 300, "the menu's buttons");
    // The menu comes up with the focus on Play; a player looks before
    // pressing (a select struck at once was meant for the splash).
    for (int i = 0; i < 30; ++i) Frame();
    focus("btJogar");
    press(SDLK_SELECT);
    runUntil([&] { return ut::VisibleInHierarchy("btModoNormal"); }, 300, "the modes");
    focus("btModoNormal");
    press(SDLK_SELECT);
    runUntil([] { return zalvora::GameManager::GetJogando(); }, 1200, "a match");
    for (int i = 0; i < 120; ++i) Frame();  // the overlay fades in before it takes the back key
    press(SDLK_AC_BACK);
    runUntil([&] { return ut::VisibleInHierarchy("PanelMenuPausa"); }, 120, "the pause menu");
    focus("btVoltarMenu");
    press(SDLK_SELECT);
    runUntil([&] { return !zalvora::GameManager::GetJogando() && ut::FindWidget("btJogar") &&
                          ut::VisibleInHierarchy("btJogar"); },
             1200, "back at the menu");
    DeviceBridge::Install(nullptr);
    zalvora::ResetClassWideState();
}

}  // namespace
