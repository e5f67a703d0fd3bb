// The goals' replay: which goal plays when, and what a match keeps of its goals.
#include "match_fixture.h"

#include <vector>

#include "content/ReplayDosGols.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

using namespace testing_support;
using content::EscolherGol;
using zalvora::ModoDeJogo;

namespace {

struct ChoiceCase {
    const char* name;
    std::vector<float> lengths;
    float at;
    int goal;
    float into;
};

class ReplayChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ReplayChoice, PlaysEachGoalThenHoldsThenLoops) {
    const ChoiceCase& c = GetParam();
    const content::EscolhaDoReplay e = EscolherGol(c.lengths, 0.5f, c.at);
    EXPECT_EQ(e.gol, c.goal);
    EXPECT_NEAR(e.segundos, c.into, 1e-4f);
}

// With a pause of 0.5 s after each goal.
INSTANTIATE_TEST_SUITE_P(
    Goals, ReplayChoice,
    ::testing::Values(ChoiceCase{"NoGoalNothing", {}, 1.0f, -1, 0.0f},
                      ChoiceCase{"OneGoalStart", {3.0f}, 0.0f, 0, 0.0f},
                      ChoiceCase{"OneGoalMiddle", {3.0f}, 1.25f, 0, 1.25f},
                      ChoiceCase{"OneGoalHeldInThePause", {3.0f}, 3.25f, 0, 3.0f},
                      ChoiceCase{"OneGoalLoops", {3.0f}, 3.5f + 1.0f, 0, 1.0f},
                      ChoiceCase{"BeforeTheStartIsTheStart", {3.0f}, -2.0f, 0, 0.0f},
                      ChoiceCase{"ManyFirst", {3.0f, 2.0f, 1.0f}, 2.0f, 0, 2.0f},
                      ChoiceCase{"ManySecond", {3.0f, 2.0f, 1.0f}, 3.5f + 1.5f, 1, 1.5f},
                      ChoiceCase{"ManyLastHeld", {3.0f, 2.0f, 1.0f}, 3.5f + 2.5f + 1.2f, 2, 1.0f},
                      ChoiceCase{"ManyLoopsToTheOldest", {3.0f, 2.0f, 1.0f}, 7.5f + 0.25f, 0, 0.25f},
                      ChoiceCase{"ManyAfterManyLoops", {3.0f, 2.0f, 1.0f}, 10 * 7.5f + 4.0f, 1, 0.5f},
                      // A goal of a single sample shows for the pause alone.
                      ChoiceCase{"OneSampleGoal", {0.0f, 2.0f}, 0.25f, 0, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

class ReplayInAMatch : public MatchFixture {
protected:
    content::ReplayDosGols& Replay() {
        return *platform::SceneObject::Find("ReplayDosGols")->GetComponent<content::ReplayDosGols>();
    }
    // Past the moment a goal's take is kept.
    void LetItSettle() { driver.StepSeconds(content::tuning::kReplayDepoisDoGol + 0.1); }
};

TEST_F(ReplayInAMatch, KeepsTheLastSecondsOfTheLastGoalsOnly) {
    Play(ModoDeJogo::POR_TEMPO);
    Keeper().SetEnabled(false);
    KickAndJudge(Wide(1));
    LetItSettle();
    EXPECT_EQ(Replay().GolsGuardados(), 0) << "a miss is not kept";

    // Kicks at alternate top corners until enough went in (the scatter may
    // put one on a post); the side of every goal is noted.
    const int kept = content::tuning::kReplayGols;
    std::vector<float> sides;
    for (int kick = 0; kick < 30 && static_cast<int>(sides.size()) < kept + 2; ++kick) {
        Gm().tmpRestante = 90;  // the trial never runs out here
        const float side = kick % 2 ? 1.f : -1.f;
        const int before = Record().GetGols();
        KickAndJudge(TopCorner(side));
        LetItSettle();
        if (Record().GetGols() > before) sides.push_back(side);
        EXPECT_EQ(Replay().GolsGuardados(), std::min(static_cast<int>(sides.size()), kept)) << "kick " << kick;
    }
    ASSERT_EQ(static_cast<int>(sides.size()), kept + 2);
    const platform::TransformRecorder& rec = *Replay().gravador();
    for (int g = 0; g < kept; ++g) {
        const int frames = rec.frameCount(g);
        EXPECT_LE(frames, rec.framesPerTake());
        // From a little before the kick (a flight of about 0.3 s) to a little after the goal.
        const float expected = content::tuning::kReplayAntesDoChute + 0.3f + content::tuning::kReplayDepoisDoGol;
        EXPECT_NEAR(rec.duration(g), expected, 0.15f) << "goal " << g;
        EXPECT_LE(rec.duration(g), content::tuning::kReplaySegundos);
        // Each take starts with the ball at rest a moment before the kick
        // and goes on past the moment it went in, on the side of its goal
        // (the oldest kept is the third).
        const glm::vec3 first = rec.Pose(g, 0, 0).position;
        EXPECT_GT(first.z, content::tuning::kSpotDistance - 0.5f) << "goal " << g;
        EXPECT_NEAR(rec.Pose(g, 1, 0).position.z, first.z, 0.05f) << "still before the kick, goal " << g;
        int deepest = 0;
        for (int f = 1; f < frames; ++f)
            if (rec.Pose(g, f, 0).position.z < rec.Pose(g, deepest, 0).position.z) deepest = f;
        const glm::vec3 in = rec.Pose(g, deepest, 0).position;
        EXPECT_LT(in.z, 0.f) << "goal " << g;
        EXPECT_LT(deepest, frames - 1) << "the take goes on after the goal, goal " << g;
        EXPECT_GT(in.x * sides[static_cast<std::size_t>(g + 2)], 0.f) << "goal " << g << " at x " << in.x;
    }
}

TEST_F(ReplayInAMatch, NothingPlaysWithoutAGoalAndStopPutsTheMatchBack) {
    Play(ModoDeJogo::NORMAL);
    platform::Camera* matchCamera = platform::Camera::main();
    EXPECT_FALSE(Replay().Tocar()) << "no goal yet";
    EXPECT_EQ(platform::Camera::main(), matchCamera);
    Keeper().SetEnabled(false);
    KickAndJudge(TopCorner(1));
    LetItSettle();
    ASSERT_EQ(Replay().GolsGuardados(), 1);
    // An arrow key makes the keyboard a controller: its crosshair shows
    // over the match, and must not over the replay.
    WaitUntilKickable();
    driver.input().Tap(platform::Key::Left);
    driver.Step(2);
    ASSERT_TRUE(Ball().miraUI->activeSelf());
    ASSERT_TRUE(Replay().Tocar());
    EXPECT_NE(platform::Camera::main(), matchCamera);
    EXPECT_EQ(Replay().Atual().gol, 0);
    for (int i = 0; i < 10; ++i) driver.Step();
    EXPECT_EQ(Replay().GolsGuardados(), 1) << "nothing is recorded while the replay plays";
    EXPECT_FALSE(Ball().miraUI->activeSelf()) << "no crosshair over the replay";
    Replay().Parar();
    EXPECT_TRUE(Ball().miraUI->activeSelf()) << "the crosshair is back with the match";
    EXPECT_EQ(platform::Camera::main(), matchCamera);
    EXPECT_EQ(platform::SceneObject::Find("GoleiroReplay"), nullptr);
    for (auto* r : Keeper().sceneObject().GetComponentsInChildren<platform::MeshRenderer>(true))
        EXPECT_TRUE(r->enabled()) << r->sceneObject().name();
}

}  // namespace
