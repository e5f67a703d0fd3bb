// The beach's picture holds still while the ball comes back to its spot:
// every frame from a kick until the ready pulse under the ball has ended,
// the sand and the sea keep their colour (no frame flashes white).
// ZALVORA_E2E_KEEP=DIR keeps the pictures, to look at by eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "content/Bot.h"
#include "content/MatchTuning.h"
#include "content/Scenes.h"
#include "e2e/DesktopFixture.h"
#include "game/managers/GameManager.h"
#include "game/misc/Bola.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace {

using namespace platform;
constexpr double kDt = 1.0 / 30;

class ResetPicture : public e2e::DesktopFixture<::testing::TestWithParam<bool>> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenWindow({.width = 320, .height = 200, .antialiasing = GetParam(), .scenes = true}));
    }
    static glm::ivec2 OnScreen(const glm::vec3& world) {
        const glm::vec3 s = Camera::main()->WorldToScreenPoint(world);
        return {static_cast<int>(s.x), Engine::Current()->screenHeight() - 1 - static_cast<int>(s.y)};
    }
    // Mean colour over a box of the picture (half-size rx × ry around c).
    static glm::vec3 Around(const e2e::Image& img, glm::ivec2 c, int rx, int ry) {
        glm::vec3 sum(0.f);
        int n = 0;
        for (int y = std::max(0, c.y - ry); y <= std::min(img.height - 1, c.y + ry); ++y)
            for (int x = std::max(0, c.x - rx); x <= std::min(img.width - 1, c.x + rx); ++x, ++n)
                sum += glm::vec3(img.At(x, y)[0], img.At(x, y)[1], img.At(x, y)[2]);
        return n ? sum / static_cast<float>(n) : sum;
    }
};

TEST_P(ResetPicture, SandAndSeaKeepTheirColourThroughTheResetAndTheReadyPulse) {
    content::PlayDirectly(engine(), zalvora::ModoDeJogo::NORMAL);
    content::Bot bot(engine());
    for (int i = 0; i < 200 && bot.kicks() == 0; ++i) {
        bot.BeforeFrame();
        engine().Frame(kDt);
        bot.AfterFrame();
    }
    ASSERT_EQ(bot.kicks(), 1);
    zalvora::GameManager* gm = zalvora::GameManager::GetInstance();
    ASSERT_NE(gm, nullptr);
    zalvora::Bola* bola = gm->bola.Get();
    ASSERT_NE(bola, nullptr);
    // The overlay's fade-in ends a few frames after the first kick.
    for (int k = 0; k < 10; ++k) engine().Frame(kDt);
    // Beside the spot, where neither the ball's way back nor the keeper
    // passes, and the open sea.
    const glm::ivec2 sandAt = OnScreen(content::tuning::kBallSpot + glm::vec3(3, -0.2f, 1));
    const glm::ivec2 seaAt = OnScreen({-20, 0, -40});
    glm::vec3 sand0(0.f), sea0(0.f);
    int readyAt = -1, i = 0;
    // Through the reset (about 4 s) and 1.3 s beyond, which covers the pulse.
    for (; i < 240 && (readyAt < 0 || i < readyAt + 40); ++i) {
        const e2e::Image img = Shot("reset-" + std::to_string(i) + ".png", [this] { engine().Frame(kDt); });
        ASSERT_TRUE(img.ok());
        const glm::vec3 sand = Around(img, sandAt, 6, 3), sea = Around(img, seaAt, 20, 2);
        if (i == 0) {
            sand0 = sand;
            sea0 = sea;
        }
        if (readyAt < 0 && bola->podeChutar) readyAt = i;
        // The sea's waves and the light's dither move a few levels.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(sand[k], sand0[k], 12) << "sand, frame " << i << ", channel " << k;
            EXPECT_NEAR(sea[k], sea0[k], 16) << "sea, frame " << i << ", channel " << k;
        }
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GE(readyAt, 0) << "the ball came back to its spot";
}

INSTANTIATE_TEST_SUITE_P(Smoothing, ResetPicture, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Multisampled" : "Plain"; });

}  // namespace
