// The match played through input: kicks, outcomes, attempts, the clock.
#include "match_fixture.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Application.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"

using namespace testing_support;
using zalvora::GameManager;
using zalvora::ModoDeJogo;

namespace {

// The parameter is the mode handed to Play. The two modes share the rules for goals, saves and
// lost balls, so a test branches on GetParam() only where a miss costs an attempt.
class BothModes : public MatchFixture, public ::testing::WithParamInterface<ModoDeJogo> {};

TEST_P(BothModes, KickIntoAnEmptyCornerIsAGoal) {
    Play(GetParam());
    Keeper().SetEnabled(false);  // the keeper stays in the middle: the corner is empty
    KickAndJudge(TopCorner(1));
    EXPECT_TRUE(Gm().temNovoChute);
    EXPECT_FALSE(Gm().errouChute);
    EXPECT_EQ(Record().GetGols(), 1);
    EXPECT_EQ(Record().GetChances(), 5);
    // The goal sound, and after 2 seconds the reset.
    EXPECT_EQ(audio->Starts("gol"), 1);
    driver.StepSeconds(2.1);
    EXPECT_FALSE(Gm().temNovoChute);
}

TEST_P(BothModes, WideKickIsAMissInTheFrameItCrossesThePlane) {
    Play(GetParam());
    // KickAt rather than KickAndJudge: the latter runs on until errouChute is set, which would
    // hide a miss judged some frames after the crossing.
    KickAt(Wide(-1));
    ASSERT_TRUE(Ball().Chutou());
    bool crossed = false;
    // Stops at the first frame with the ball behind the goal plane, so the checks below read the
    // state of that very frame.
    for (int i = 0; i < 300 && !crossed; ++i) {
        driver.Step();
        crossed = Ball().transform().position().z < GameManager::GetPosicaoDoGol().z;
    }
    ASSERT_TRUE(crossed);
    EXPECT_TRUE(Gm().errouChute) << "judged in the frame of the crossing";
    EXPECT_EQ(Record().GetGols(), 0);
    // A miss takes one of the five attempts in NORMAL, 5 to 4, and none against the clock.
    EXPECT_EQ(Record().GetChances(), GetParam() == ModoDeJogo::NORMAL ? 4 : 5);
}

TEST_P(BothModes, KickTheKeeperTouchesIsAMiss) {
    Play(GetParam());
    // Straight at the keeper's chest: whichever way he goes he touches it.
    KickAndJudge({0, 1.2f, 0});
    EXPECT_TRUE(Keeper().Defendeu());
    EXPECT_TRUE(Gm().errouChute);
    EXPECT_EQ(Record().GetGols(), 0);
}

TEST_P(BothModes, BallStillInFrontTwoSecondsAfterTheKickIsLost) {
    Play(GetParam());
    Keeper().SetEnabled(false);
    // A wall between the spot and the goal sends the ball back.
    platform::SceneObject& wall = platform::SceneObject::Create("Muro");
    wall.transform().SetPosition({0, 1.5f, 6});
    wall.AddComponent<platform::BoxCollider>().SetSize({12, 3, 0.4f});
    KickAt({0, 1.2f, 0});
    ASSERT_TRUE(Ball().Chutou());
    // 1.9 s and then 0.2 s more bracket the two-second limit: the ball is not yet lost at about
    // 1.9 s and is lost by about 2.1 s.
    driver.StepSeconds(1.9);
    EXPECT_FALSE(Ball().PerdeuRumo());
    driver.StepSeconds(0.2);
    EXPECT_TRUE(Ball().PerdeuRumo());
    // The miss is read one frame after the loss, so the test does not require both to change in
    // the same frame.
    driver.Step();
    EXPECT_TRUE(Gm().errouChute);
}

TEST_P(BothModes, ReplayKeepsTheModeAndStartsFresh) {
    Play(GetParam());
    Keeper().SetEnabled(false);
    KickAndJudge(TopCorner(-1));
    ASSERT_EQ(Record().GetGols(), 1);
    // Gm() and Record() look their instance up on every call, so the checks after this step read
    // the current objects. Don't hold a reference across the restart.
    Gm().NovoJogo();
    driver.Step();
    EXPECT_EQ(GameManager::GetModoDeJogo(), GetParam());
    EXPECT_TRUE(GameManager::GetJogando());
    EXPECT_EQ(Record().GetGols(), 0);
    EXPECT_EQ(Record().GetChances(), 5);
    // Straight to the play position, no intro.
    EXPECT_NEAR(Gm().cameraDeJogo->position().z, content::tuning::kCameraPlayPosition.z, 1e-4);
    EXPECT_NEAR(Gm().cameraDeJogo->eulerAngles().x, content::tuning::kCameraPlayEuler.x, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Modes, BothModes, ::testing::Values(ModoDeJogo::NORMAL, ModoDeJogo::POR_TEMPO),
                         [](const auto& info) { return info.param == ModoDeJogo::NORMAL ? "Normal" : "Tempo"; });

// Gestures that must not kick: a press that starts off the ball, and
// releases over the sky (the ray hits nothing) or too near the ball.
TEST_F(MatchFixture, GesturesThatDoNotKick) {
    struct Gesture {
        const char* what;
        glm::vec3 pressOffset;  // from the ball
        glm::vec3 release;
    };
    // Each row breaks one condition only. The first presses 2.5 units beside the ball but releases
    // over a valid corner; the other two press on the ball and fail by their release point.
    const Gesture gestures[] = {
        {"press off the ball, release over the goal", {2.5f, 0, 0}, TopCorner(1)},
        {"release over the sky", {}, {0, 40, -90}},
        {"release too near the ball", {}, {0, 0, content::tuning::kBallSpot.z - 0.5f}},
    };
    Play(ModoDeJogo::NORMAL);
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.what);
        WaitUntilKickable();
        driver.input().PointerDown(content::Bot::ToScreen(Ball().transform().position() + g.pressOffset));
        driver.Step();
        driver.input().PointerUp(content::Bot::ToScreen(g.release));
        // Ten frames, so that a kick starting late would be caught too.
        driver.Step(10);
        EXPECT_FALSE(Ball().Chutou());
        driver.input().PointerUp({0, 0});  // let go: no press is pending any more
        driver.Step();
    }
}

TEST_F(MatchFixture, SecondKickBeforeTheResetIsRefused) {
    Play(ModoDeJogo::NORMAL);
    KickAt(Wide(1));
    ASSERT_TRUE(Ball().Chutou());
    driver.Step(2);
    const glm::vec3 v = Ball().rb->velocity();
    // The sign test below needs a clear sideways speed. Wide(1) sends the ball to +x and the
    // second gesture aims at -x, so a second kick that took effect would make the product of the
    // two speeds negative.
    ASSERT_GT(std::abs(v.x), 1.0f);
    // The pointer is driven by hand because KickAt first waits for a kickable ball, which would
    // let the reset happen before the second press.
    driver.input().PointerDown(content::Bot::ToScreen(Ball().transform().position()));
    driver.Step();
    driver.input().PointerUp(content::Bot::ToScreen(TopCorner(-1)));
    driver.Step();
    EXPECT_GT(Ball().rb->velocity().x * v.x, 0.0f) << "still flying the way it was kicked";
    EXPECT_FALSE(Ball().podeChutar);
}

TEST_F(MatchFixture, FiveMissesEndANormalMatchWithoutAnAdsFacade) {
    Play(ModoDeJogo::NORMAL);
    // With the facade in place the same five misses bring up the revive offer and leave Acabou()
    // false, so it is dropped before the first kick.
    zalvora::AnunciosHelper::ResetClassWide();  // no facade: no revive offer
    for (int i = 0; i < 5; ++i) {
        KickAndJudge(Wide(i % 2 ? 1.0f : -1.0f));
        EXPECT_EQ(Record().GetChances(), 4 - i);
    }
    EXPECT_TRUE(Gm().Acabou());
    EXPECT_FALSE(ReviveOffered());
    EXPECT_FALSE(Ball().enabled());
    // The record reached the store at game over.
    EXPECT_TRUE(driver.engine().store().HasKey("pij"));
    driver.Step(2);
    EXPECT_EQ(audio->Starts("gameover"), 1);
}

TEST_F(MatchFixture, GameOverSavesANewBest) {
    Play(ModoDeJogo::NORMAL);
    zalvora::AnunciosHelper::ResetClassWide();
    Keeper().SetEnabled(false);
    KickAndJudge(TopCorner(1));
    driver.StepSeconds(2.2);
    // The goal cost no attempt, so it still takes five misses to end the match.
    for (int i = 0; i < 5; ++i) KickAndJudge(Wide(1));
    ASSERT_TRUE(Gm().Acabou());
    EXPECT_EQ(Record().GetMaxGols(), 1);
    EXPECT_TRUE(Record().TemRecorde());
    // The best is stored as a quoted number inside the JSON text, hence the escaped quotes in the
    // search.
    EXPECT_NE(driver.engine().store().GetString("pij").find("\"g\":\"1\""), std::string::npos);
}

TEST_F(MatchFixture, TimeTrialClockHoldsUntilTheFirstKick) {
    Play(ModoDeJogo::POR_TEMPO);
    driver.StepSeconds(3);
    EXPECT_EQ(Gm().GetTempoRestante(), content::tuning::kSegundosDoModoTempo);
    KickAndJudge(Wide(1));
    EXPECT_EQ(Record().GetChances(), 5) << "misses cost nothing against the clock";
    driver.StepSeconds(3);
    // At least 3 s have run since the kick, so asking for a drop of more than 2 leaves a second of
    // slack.
    EXPECT_LT(Gm().GetTempoRestante(), content::tuning::kSegundosDoModoTempo - 2);
}

TEST_F(MatchFixture, TimeTrialGoalInFlightAtTheEndCountsThenTheMatchEnds) {
    Play(ModoDeJogo::POR_TEMPO);
    Keeper().SetEnabled(false);
    KickAndJudge(Wide(1));  // starts the clock
    WaitUntilKickable();
    // Set only once the ball is ready, or the wait inside KickAt could use up the 0.1 s. Press and
    // release take two frames, about 0.03 s, so the kick leaves in time and the clock runs out
    // during the flight.
    Gm().tmpRestante = 0.1f;
    KickAt(TopCorner(1));
    ASSERT_TRUE(Ball().Chutou());
    RunUntilOutcome();
    EXPECT_LE(Gm().tmpRestante, 0.0f);
    EXPECT_FALSE(Gm().Acabou()) << "a ball in flight holds the end";
    EXPECT_EQ(Record().GetGols(), 1);
    // Long enough for the goal's two-second reset, after which nothing holds the end back.
    driver.StepSeconds(2.1);
    EXPECT_TRUE(Gm().Acabou());
    // tmpRestante may have run below zero; the getter still gives exactly 0.
    EXPECT_EQ(Gm().GetTempoRestante(), 0);
}

TEST_F(MatchFixture, BallOnTheRocksBreaksAndIsAMiss) {
    Play(ModoDeJogo::NORMAL);
    KickAt({content::tuning::kRocksX, 0.5f, -0.5f});
    ASSERT_TRUE(Ball().Chutou());
    // Breaking shows as the ball's own object going inactive, with BolaQuebrada found in the scene
    // from then on.
    driver.RunUntil([&] { return !Ball().sceneObject().activeSelf(); }, 120, 1.0 / 60, "the ball breaking");
    EXPECT_TRUE(Ball().PerdeuRumo());
    EXPECT_NE(platform::SceneObject::Find("BolaQuebrada"), nullptr);
    RunUntilOutcome();
    EXPECT_TRUE(Gm().errouChute);
    EXPECT_EQ(Record().GetChances(), 4);
    // The reset brings the ball back whole.
    WaitUntilKickable();
    EXPECT_TRUE(Ball().sceneObject().activeSelf());
}

TEST_F(MatchFixture, ResetBringsBallAndKeeperBack) {
    Play(ModoDeJogo::NORMAL);
    // Copied by value before the kick, so the later comparison does not depend on the fields
    // staying unchanged.
    const glm::vec3 ballSpot = Ball().posInicial, keeperSpot = Keeper().posInicial;
    KickAndJudge(TopCorner(-1));
    WaitUntilKickable();
    // The ball can be kickable while the keeper is still in his dive, so his reset is waited for
    // separately.
    driver.RunUntil([&] { return !Keeper().defendendo; }, 600, 1.0 / 60, "keeper reset");
    EXPECT_LT(glm::distance(Ball().transform().position(), ballSpot), 0.06f);
    EXPECT_LT(glm::distance(Keeper().transform().position(), keeperSpot), 0.11f);
    EXPECT_FALSE(Ball().rb->useGravity());
}

TEST_F(MatchFixture, KeeperFollowsARepeatedSide) {
    Play(ModoDeJogo::NORMAL);
    KickAndJudge(Wide(1));  // teaches him the side (+x)
    // With the teaching kick this makes five kicks at most. Even if every one fails, the attempts
    // run out only on the last, so no pass waits for a ball that won't come back.
    for (int i = 0; i < 4; ++i) {
        WaitUntilKickable();
        // Without this wait the checks after the kick could read the previous dive instead of the
        // new one.
        driver.RunUntil([&] { return !Keeper().defendendo; }, 600, 1.0 / 60, "keeper reset");
        KickAt(TopCorner(1));
        driver.Step(3);
        ASSERT_TRUE(Keeper().defendendo);
        EXPECT_EQ(Keeper().memoriaDirChute, 1);
        // The "esquerda" clips are the ones that go with a dive to +x; either height will do, as
        // only the side is tested.
        EXPECT_TRUE(Keeper().animacao->IsPlaying("defesa_esquerda_alto") ||
                    Keeper().animacao->IsPlaying("defesa_esquerda_baixo"))
            << "dive " << i << " follows the ball to +x";
        EXPECT_GT(Keeper().rb->velocity().x, 0.5f);
        RunUntilOutcome();
    }
}

TEST_F(MatchFixture, GamepadAimAndFire) {
    Play(ModoDeJogo::NORMAL);
    Keeper().SetEnabled(false);
    // The pad is connected and given a frame before the bot starts to play with it.
    driver.input().SetJoysticks({"Test Pad"});
    driver.Step();
    bot.device = content::Bot::Device::Gamepad;
    bot.chooseTarget = [] { return TopCorner(-1); };
    BotKicks(1);
    EXPECT_EQ(bot.outcomes()[0], content::KickOutcome::Goal);
    EXPECT_EQ(Record().GetGols(), 1);
}

}  // namespace

namespace {

TEST_F(MatchFixture, StoredOptionsApplyWhenTheSceneStarts) {
    // Audio off and economy on, as the options screen would have saved them.
    driver.engine().store().SetString("pij", R"({"op":{"s":false,"n":true,"a":false,"v":true,"me":true},"p":{"g":"3","t":""}})");
    // The store has to be filled before this call, since the options are applied as the scene
    // starts.
    Play(ModoDeJogo::NORMAL);
    EXPECT_EQ(platform::AudioListener::volume(), 0.0f);
    EXPECT_EQ(platform::Application::targetFrameRate(), 30);
    EXPECT_EQ(Record().GetMaxGols(), 3);
}

}  // namespace
