// The living beach on the desktop renderer (SDL's offscreen driver): the
// ship sails and the sea scrolls between two pictures, the cannon smokes
// after the bot's kick at it, and after a replay the wreck lies in the sea.
// ZALVORA_E2E_KEEP=DIR keeps the pictures, to look at by eye.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/BeachTuning.h"
#include "content/Bot.h"
#include "content/Scenes.h"
#include "e2e/DesktopFixture.h"
#include "game/managers/GameManager.h"
#include "game/misc/Bola.h"
#include "game/misc/Canhao.h"
#include "game/misc/Navio.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace {

using namespace platform;
constexpr double kDt = 1.0 / 30;

class BeachPictures : public e2e::DesktopFixture<> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenWindow({.width = 640, .height = 400, .scenes = true})); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine().Frame(kDt);
    }
    e2e::Image Shot(const std::string& name) {
        return DesktopFixture::Shot("beach-" + name + ".png", [this] { engine().Frame(kDt); });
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
};

TEST_F(BeachPictures, TheShipSailsTheSeaScrollsTheCannonSmokesAndTheWreckStaysAfterAReplay) {
    content::PlayDirectly(engine(), zalvora::ModoDeJogo::POR_TEMPO);
    Frames(40);
    ASSERT_NE(SceneObject::Find("Navio"), nullptr);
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
    content::Bot bot(engine());
    bot.chooseTarget = [] { return content::beach::kCannonSpot + glm::vec3(0, 0.6f, 0); };
    SceneObject* cannon = SceneObject::Find("Canhao");
    ASSERT_NE(cannon, nullptr);
    auto* canhao = cannon->GetComponent<zalvora::Canhao>();
    ASSERT_NE(canhao, nullptr);
    for (int i = 0; i < 300 && !canhao->disparou; ++i) {
        bot.BeforeFrame();
        engine().Frame(kDt);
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
    for (int i = 0; i < 600 && !(zalvora::Navio::Afundou() && Ship().position().y <= -2.15f); ++i) engine().Frame(kDt);
    ASSERT_TRUE(zalvora::Navio::Afundou());
    content::PlayDirectly(engine(), zalvora::ModoDeJogo::POR_TEMPO);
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
