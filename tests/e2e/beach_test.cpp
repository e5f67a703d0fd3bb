// The living beach on the desktop renderer (SDL's offscreen driver): the
// ship sails and the sea scrolls between two pictures, the cannon smokes
// after the bot's kick at it, and after a replay the wreck lies in the sea.
// ZALVORA_E2E_KEEP=DIR keeps the pictures, to look at by eye.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/BeachTuning.h"
#include "content/Bot.h"
#include "content/Scenes.h"
#include "e2e/E2eSupport.h"
#include "game/ClassWideState.h"
#include "game/managers/GameManager.h"
#include "game/misc/Bola.h"
#include "game/misc/Canhao.h"
#include "game/misc/Navio.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/ScreenCapture.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "support/ScopedEnv.h"

namespace {

using namespace platform;
constexpr double kDt = 1.0 / 30;

class BeachPictures : public ::testing::Test {
protected:
    // Set for the fixture's life and put back after it.
    testing_support::ScopedEnv video_{"SDL_VIDEODRIVER", "offscreen"};
    testing_support::ScopedEnv audioDriver_{"ALSOFT_DRIVERS", "null"};

    void SetUp() override {
        zalvora::ResetClassWideState();
        EngineConfig config;
        config.dataDir = dir_ / "data";
        config.logToStderr = false;
        engine_ = std::make_unique<Engine>(config);
        backend_ = e2e::OpenWindow(*engine_, 640, 400);
        ASSERT_NE(backend_, nullptr);
        content::RegisterScenes(*engine_);
    }
    void TearDown() override {
        engine_.reset();
        backend_.reset();
        zalvora::ResetClassWideState();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Frame(kDt);
    }
    e2e::Image Shot(const std::string& name) {
        const std::string path = dir_ / (name + ".png");
        ScreenCapture::CaptureScreenshot(path);
        engine_->Frame(kDt);
        return e2e::LoadAndKeepPng(path, "beach-" + name + ".png");
    }
    static glm::ivec2 OnScreen(const glm::vec3& world) {
        const glm::vec3 s = Camera::main()->WorldToScreenPoint(world);
        return {static_cast<int>(s.x), Engine::Current()->screenHeight() - 1 - static_cast<int>(s.y)};
    }
    // Mean colour difference over a box of the picture (half-size r around c).
    static double Change(const e2e::Image& a, const e2e::Image& b, glm::ivec2 c, int rx, int ry) {
        double sum = 0;
        int n = 0;
        for (int y = std::max(0, c.y - ry); y <= std::min(a.height - 1, c.y + ry); ++y)
            for (int x = std::max(0, c.x - rx); x <= std::min(a.width - 1, c.x + rx); ++x, ++n)
                for (int k = 0; k < 3; ++k) sum += std::abs(a.At(x, y)[k] - b.At(x, y)[k]);
        return n ? sum / n : 0;
    }
    static Transform& Ship() { return SceneObject::Find("Navio")->transform(); }

    e2e::TempDir dir_;
    std::unique_ptr<desktop::DesktopBackend> backend_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(BeachPictures, TheShipSailsTheSeaScrollsTheCannonSmokesAndTheWreckStaysAfterAReplay) {
    content::PlayDirectly(*engine_, zalvora::ModoDeJogo::POR_TEMPO);
    Frames(40);
    const e2e::Image a = Shot("1-sailing");
    const glm::vec3 shipA = Ship().position();
    Frames(120);  // four seconds
    const e2e::Image b = Shot("2-sailing-later");
    ASSERT_TRUE(a.ok() && b.ok());
    const glm::vec3 shipB = Ship().position();
    EXPECT_NEAR(shipB.x - shipA.x, 4 * 0.25f, 0.1f);
    // The hull's stern end moved on screen, and the open sea far from the ship changed.
    EXPECT_GT(Change(a, b, OnScreen(shipA + glm::vec3(-5.5f, 0.6f, 0)), 4, 3), 10) << "the ship moved";
    EXPECT_GT(Change(a, b, OnScreen({-20, 0, -40}), 30, 4), 4) << "the sea scrolled";

    // The bot kicks at the cannon: it fires, and its smoke shows at the muzzle.
    content::Bot bot(*engine_);
    bot.chooseTarget = [] { return content::beach::kCannonSpot + glm::vec3(0, 0.6f, 0); };
    auto* canhao = SceneObject::Find("Canhao")->GetComponent<zalvora::Canhao>();
    for (int i = 0; i < 300 && !canhao->disparou; ++i) {
        bot.BeforeFrame();
        engine_->Frame(kDt);
        bot.AfterFrame();
    }
    ASSERT_TRUE(canhao->disparou);
    const glm::vec3 muzzle = canhao->pontaDoCanhao->position();
    const e2e::Image beforeSmoke = b;
    Frames(8);
    const e2e::Image smoke = Shot("3-cannon-smoke");
    const glm::ivec2 m = OnScreen(muzzle + glm::vec3(0, 0.6f, 0));
    EXPECT_GT(Change(beforeSmoke, smoke, m, 8, 8), 30) << "smoke over the muzzle";
    const std::uint8_t* px = smoke.At(m.x, m.y);
    EXPECT_GT(px[0] + px[1] + px[2], 450) << "pale smoke";

    // The shot sinks the ship; after a replay the wreck lies in the sea.
    for (int i = 0; i < 600 && !(zalvora::Navio::Afundou() && Ship().position().y <= -2.15f); ++i) engine_->Frame(kDt);
    ASSERT_TRUE(zalvora::Navio::Afundou());
    content::PlayDirectly(*engine_, zalvora::ModoDeJogo::POR_TEMPO);
    Frames(30);
    const e2e::Image wreck = Shot("4-wreck-after-replay");
    ASSERT_TRUE(wreck.ok());
    EXPECT_FLOAT_EQ(Ship().position().y, -2.25f);
    // Where the hull sailed, the sea shows; the masts still stand out of it.
    const std::uint8_t* hull = wreck.At(OnScreen(Ship().position() + glm::vec3(0, 2.5f, 1.6f)).x,
                                        OnScreen(Ship().position() + glm::vec3(0, 2.5f, 1.6f)).y);
    EXPECT_GT(hull[2], hull[0] + 40) << "blue water over the hull";
}

}  // namespace
