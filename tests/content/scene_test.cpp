// The match scene around the rules: a goal counts at any frame rate, the
// ball's way back stays clear of the lens, the broken ball's pieces go.
#include "match_fixture.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

using namespace testing_support;
namespace t = content::tuning;

namespace {

class FrameRates : public MatchFixture, public ::testing::WithParamInterface<int> {};

// A kick into the corner meets the back net; however slowly the frames come,
// the first frame that sees it behind the line sees it inside the goal.
TEST_P(FrameRates, AGoalIsAGoalAtAnyFrameRate) {
    Play(zalvora::ModoDeJogo::NORMAL);
    Keeper().sceneObject().SetActive(false);
    for (const glm::vec3 aim : {glm::vec3(3.0f, 0.4f, 0), glm::vec3(-2.9f, 1.9f, 0), glm::vec3(0.0f, 1.2f, 0)}) {
        KickAt(aim);
        ASSERT_TRUE(Ball().Chutou());
        driver.RunUntil([&] { return Gm().temNovoChute || Gm().errouChute; }, 300, 1.0 / GetParam(), "outcome");
        EXPECT_FALSE(Gm().errouChute) << "aimed at " << aim.x << ", " << aim.y << " at " << GetParam() << " fps";
        EXPECT_EQ(Record().GetChances(), 5);
        WaitUntilKickable();
    }
}

INSTANTIATE_TEST_SUITE_P(Fps, FrameRates, ::testing::Values(10, 15, 20, 30, 60, 144),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

// From its fixed return point the ball glides back to the spot out of the
// camera's near view: it never comes closer to the lens than 4 m, and
// whenever it is on screen it is at least as far as most of the way to
// the spot, so it never looms.
TEST_F(MatchFixture, TheBallsWayBackStaysOutOfTheNearView) {
    Play(zalvora::ModoDeJogo::NORMAL);
    platform::Camera& cam = *Ball().cam;
    const glm::vec3 lens = cam.transform().position();
    const float spotDistance = glm::distance(lens, Ball().posInicial);
    for (const glm::vec3 aim : {glm::vec3(-5.0f, 1.0f, 0), glm::vec3(1.0f, 1.0f, 0)}) {
        KickAndJudge(aim);
        driver.RunUntil([&] { return !Ball().Chutou(); }, 300, 1.0 / 60, "reset start");
        float nearest = 1e9f, nearestOnScreen = 1e9f;
        for (int i = 0; i < 300 && !Ball().podeChutar; ++i) {
            const glm::vec3 p = Ball().transform().position();
            const float d = glm::distance(p, lens);
            nearest = std::min(nearest, d);
            const glm::vec3 s = cam.WorldToScreenPoint(p);
            const float r = t::kBallRadius * 400.0f / d;  // generous on-screen radius, pixels
            if (s.z > 0 && s.x > -r && s.x < 1280 + r && s.y > -r && s.y < 800 + r)
                nearestOnScreen = std::min(nearestOnScreen, d);
            driver.Step();
        }
        EXPECT_GE(nearest, 4.0f);
        EXPECT_GE(nearestOnScreen, 0.85f * spotDistance);
        EXPECT_TRUE(Ball().podeChutar);
    }
}

// The broken ball lies on the sand for a few seconds, then goes.
TEST_F(MatchFixture, BrokenBallPiecesSettleThenGo) {
    Play(zalvora::ModoDeJogo::NORMAL);
    KickAt({t::kRocksX, 0.5f, -0.5f});
    driver.RunUntil([&] { return !Ball().sceneObject().activeSelf(); }, 120, 1.0 / 60, "the ball breaking");
    platform::SceneObject* broken = platform::SceneObject::Find("BolaQuebrada");
    ASSERT_NE(broken, nullptr);
    driver.StepSeconds(2.0);
    ASSERT_NE(platform::SceneObject::Find("BolaQuebrada"), nullptr) << "still there a moment later";
    for (const platform::SceneObject* piece : broken->children())
        EXPECT_LT(piece->transform().position().y, 1.5f) << "fallen to the sand";
    driver.StepSeconds(4.0);
    EXPECT_EQ(platform::SceneObject::Find("BolaQuebrada"), nullptr);
}

}  // namespace
