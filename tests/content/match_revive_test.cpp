// The revive offer at the end of a NORMAL match, with the proxy facade and
// with the real facade over the simulated advertising SDK.
#include "match_fixture.h"

#include <algorithm>

#include "content/AdsFacade.h"
#include "game/ads/AnunciosHelper.h"
#include "game/managers/CenarioManager.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Graphic.h"
#include "platform/services/SimulatedAdvertisingSdk.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiTesting.h"

using namespace testing_support;
using zalvora::ModoDeJogo;

namespace {

class ReviveFixture : public MatchFixture {
protected:
    void MissUntilOffer() {
        Play(ModoDeJogo::NORMAL);
        Keeper().SetEnabled(false);
        // A goal first, to see it survive the revive.
        KickAndJudge(TopCorner(1));
        for (int i = 0; i < 5; ++i) KickAndJudge(Wide(1));
        ASSERT_TRUE(ReviveOffered());
        ASSERT_FALSE(Gm().Acabou());
        ASSERT_FALSE(Ball().enabled());
    }
};

TEST_F(ReviveFixture, AcceptingWithTheProxyRestoresAttemptsAndKeepsGoals) {
    MissUntilOffer();
    ASSERT_TRUE(platform::ui_testing::Click("btSimReviver"));  // the panel's watch button
    driver.Step();
    EXPECT_FALSE(ReviveOffered());
    EXPECT_FALSE(Gm().Acabou());
    EXPECT_EQ(Record().GetChances(), 5);
    EXPECT_EQ(Record().GetGols(), 1);
    EXPECT_TRUE(Ball().enabled());
    EXPECT_GT(Gm().GetDelayRetornandoRewarded(), 2.9f);
    KickAndJudge(TopCorner(-1));
    EXPECT_EQ(Record().GetGols(), 2);
}

TEST_F(ReviveFixture, DecliningEndsTheMatch) {
    MissUntilOffer();
    ASSERT_TRUE(platform::ui_testing::Click("btNaoReviver"));  // the panel's decline button
    driver.Step();
    EXPECT_FALSE(ReviveOffered());
    EXPECT_TRUE(Gm().Acabou());
    EXPECT_EQ(Record().GetGols(), 1);
}

struct SdkCase {
    platform::SimulatedShowOutcome outcome;
    bool revived;
};

class ReviveWithSdk : public ReviveFixture, public ::testing::WithParamInterface<SdkCase> {
protected:
    platform::SimulatedAdvertisingSdk* sdk = nullptr;
    void SetUp() override {
        ReviveFixture::SetUp();
        sdk = &platform::SimulatedAdvertisingSdk::InstallForEngine();
        sdk->settings.loadDelay = 0.5;
        sdk->settings.outcome = GetParam().outcome;
    }
};

TEST_P(ReviveWithSdk, VideoDecidesTheRevive) {
    Play(ModoDeJogo::NORMAL);
    auto* ads = zalvora::AnunciosHelper::GetInstance();
    ASSERT_NE(ads, nullptr);
    ads->RequestRewarded(zalvora::TipoAnuncioRewarded::REVIVER);  // as the splash does
    Keeper().SetEnabled(false);
    for (int i = 0; i < 5; ++i) KickAndJudge(Wide(1));
    ASSERT_TRUE(ReviveOffered());
    ASSERT_TRUE(platform::ui_testing::Click("btSimReviver"));
    driver.RunUntil([&] { return !ReviveOffered(); }, 300, 1.0 / 60, "the video to close");
    driver.Step();
    EXPECT_EQ(Gm().Acabou(), !GetParam().revived);
    EXPECT_EQ(Record().GetChances(), GetParam().revived ? 5 : 0);
    EXPECT_EQ(sdk->shows, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ReviveWithSdk,
    ::testing::Values(SdkCase{platform::SimulatedShowOutcome::EarnReward, true},
                      SdkCase{platform::SimulatedShowOutcome::CloseWithoutReward, false},
                      SdkCase{platform::SimulatedShowOutcome::FailToShow, false}));

}  // namespace

namespace {

// The desktop's revive video: it plays its whole length in a full-screen
// panel counting down, and only then revives; closed early, the match ends.
// Once watched it is spent: the next game over of the match ends it. The
// match's goals replay in it from the side camera; with none, the beach
// shows as it is. Either way the match's view is back after it.
struct VideoCase {
    const char* name;
    bool watchToTheEnd;
    int goals;
};

class DesktopVideo : public ReviveFixture, public ::testing::WithParamInterface<VideoCase> {
protected:
    void SetUp() override {
        ReviveFixture::SetUp();
        content::InstallSimulatedAds();
    }
    platform::SceneObject* ReplayBall() { return platform::SceneObject::Find("BolaReplay"); }
    bool RealBallDrawn() { return Ball().GetComponent<platform::MeshRenderer>()->enabled(); }
};

TEST_P(DesktopVideo, TheVideoCostsItsTimeAndClosingItEarlyEndsTheMatch) {
    const bool watchToTheEnd = GetParam().watchToTheEnd;
    const int goals = GetParam().goals;
    Play(ModoDeJogo::NORMAL);
    zalvora::AnunciosHelper::GetInstance()->RequestRewarded(zalvora::TipoAnuncioRewarded::REVIVER);
    platform::Camera* matchCamera = platform::Camera::main();
    const float shipWrapEnd =
        platform::SceneObject::Find("CenarioManager")->GetComponent<zalvora::CenarioManager>()->xFinalDoNavio;
    Keeper().SetEnabled(false);
    for (int i = 0; i < goals; ++i) KickAndJudge(TopCorner(i % 2 ? 1.f : -1.f));
    for (int i = 0; i < 5; ++i) KickAndJudge(Wide(1));
    ASSERT_EQ(Record().GetGols(), goals);
    ASSERT_TRUE(ReviveOffered());
    ASSERT_TRUE(platform::ui_testing::Click("btSimReviver"));
    driver.Step();
    ASSERT_TRUE(platform::ui_testing::VisibleInHierarchy("PainelVideo")) << "the video plays";
    driver.Step();
    const auto& drawn = platform::UiModule::Get()->guiDrawList();
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                            [](const platform::DrawCommand& c) { return c.objectName == "gols"; }),
              0)
        << "the match's count is not drawn over the video";
    auto* contagem = platform::SceneObject::Find("lbContagemVideo")->GetComponent<platform::Text>();
    EXPECT_NE(contagem->text.find("0:15"), std::string::npos) << contagem->text;
    if (goals > 0) {
        ASSERT_NE(ReplayBall(), nullptr) << "the replay's ball shows";
        // The ship's way still follows the match's view, not the side camera's.
        auto* cenario = platform::SceneObject::Find("CenarioManager")->GetComponent<zalvora::CenarioManager>();
        EXPECT_NEAR(cenario->xFinalDoNavio, shipWrapEnd, 0.5f);
        EXPECT_NE(platform::Camera::main(), matchCamera) << "seen from the side camera";
        EXPECT_FALSE(RealBallDrawn());
        // The replayed ball flies toward the goal and into it, over and over.
        float nearest = 1e9f;
        for (int i = 0; i < 300; ++i) {
            driver.Step();
            nearest = std::min(nearest, ReplayBall()->transform().position().z);
        }
        EXPECT_LT(nearest, 0.f) << "the replayed ball crossed the goal line";
    } else {
        EXPECT_EQ(ReplayBall(), nullptr) << "no goal: the beach";
        EXPECT_EQ(platform::Camera::main(), matchCamera);
        driver.StepSeconds(5);
    }
    EXPECT_NE(contagem->text.find("0:10"), std::string::npos) << contagem->text;
    EXPECT_EQ(Record().GetChances(), 0) << "nothing granted before the end";
    EXPECT_FALSE(Ball().enabled());
    if (watchToTheEnd) {
        driver.RunUntil([&] { return !ReviveOffered(); }, static_cast<int>(content::tuning::kSegundosDoVideo * 60),
                        1.0 / 60, "the video's end");
    } else {
        ASSERT_TRUE(platform::ui_testing::Click("btFecharVideo"));
        driver.Step(2);
    }
    driver.Step();
    EXPECT_FALSE(platform::ui_testing::VisibleInHierarchy("PainelVideo"));
    EXPECT_EQ(Gm().Acabou(), !watchToTheEnd);
    EXPECT_EQ(Record().GetChances(), watchToTheEnd ? 5 : 0);
    EXPECT_EQ(Record().GetGols(), goals);
    // The match's own view again.
    EXPECT_EQ(platform::Camera::main(), matchCamera);
    EXPECT_EQ(ReplayBall(), nullptr);
    EXPECT_TRUE(RealBallDrawn());
    if (!watchToTheEnd) return;
    // The video watched is spent: five more misses end the match.
    for (int i = 0; i < 5; ++i) KickAndJudge(Wide(1));
    driver.Step();
    EXPECT_FALSE(ReviveOffered());
    EXPECT_TRUE(Gm().Acabou());
}

INSTANTIATE_TEST_SUITE_P(WatchedOrClosed, DesktopVideo,
                         ::testing::Values(VideoCase{"Watched", true, 0}, VideoCase{"ClosedEarly", false, 0},
                                           VideoCase{"WatchedWithGoals", true, 2},
                                           VideoCase{"ClosedEarlyWithGoals", false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Without a pointer: the watch button has the focus, the press on it starts
// the video without closing it, and the close button then has the focus, so
// the confirm key, the gamepad's A or the back key closes the video early.
using Press = void (*)(platform::ScriptedInput&);
void Enter(platform::ScriptedInput& in) { in.Tap(platform::Key::Enter); }
void Escape(platform::ScriptedInput& in) { in.Tap(platform::Key::Escape); }
void PadA(platform::ScriptedInput& in) { in.PadTap(platform::GamepadButton::A); }
void PadB(platform::ScriptedInput& in) { in.PadTap(platform::GamepadButton::B); }

struct CloseKey {
    const char* name;
    Press watch;  // on the offer's focused watch button
    Press close;  // while the video plays
};

class VideoByKeys : public ReviveFixture, public ::testing::WithParamInterface<CloseKey> {
protected:
    void SetUp() override {
        ReviveFixture::SetUp();
        content::InstallSimulatedAds();
    }
};

TEST_P(VideoByKeys, TheCloseButtonHasTheFocusAndClosesTheVideo) {
    Play(ModoDeJogo::NORMAL);
    zalvora::AnunciosHelper::GetInstance()->RequestRewarded(zalvora::TipoAnuncioRewarded::REVIVER);
    Keeper().SetEnabled(false);
    for (int i = 0; i < 5; ++i) KickAndJudge(Wide(1));
    ASSERT_TRUE(ReviveOffered());
    // The offer took the focus by itself: a submit counts only after the
    // player has had time to see it.
    driver.StepSeconds(0.5);
    ASSERT_EQ(platform::EventSystem::currentSelectedGameObject(), platform::ui_testing::FindWidget("btSimReviver"));
    GetParam().watch(driver.input());
    driver.Step(3);
    ASSERT_TRUE(platform::ui_testing::VisibleInHierarchy("PainelVideo")) << "the press that starts it does not end it";
    EXPECT_EQ(platform::EventSystem::currentSelectedGameObject(), platform::ui_testing::FindWidget("btFecharVideo"));
    driver.StepSeconds(2);
    GetParam().close(driver.input());
    driver.Step(3);
    EXPECT_FALSE(platform::ui_testing::VisibleInHierarchy("PainelVideo"));
    EXPECT_TRUE(Gm().Acabou()) << "closed early: no reward";
    EXPECT_EQ(Record().GetChances(), 0);
    EXPECT_NE(platform::EventSystem::currentSelectedGameObject(), platform::ui_testing::FindWidget("btFecharVideo"));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, VideoByKeys,
    ::testing::Values(CloseKey{"Enter", Enter, Enter}, CloseKey{"GamepadA", PadA, PadA},
                      CloseKey{"Escape", Enter, Escape}, CloseKey{"GamepadB", PadA, PadB}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
