// The revive offer at the end of a NORMAL match, with the proxy facade and
// with the real facade over the simulated advertising SDK.
#include "match_fixture.h"

#include "content/AdsFacade.h"
#include "game/ads/AnunciosHelper.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/services/SimulatedAdvertisingSdk.h"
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
// Once watched it is spent: the next game over of the match ends it.
class DesktopVideo : public ReviveFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ReviveFixture::SetUp();
        content::InstallSimulatedAds();
    }
};

TEST_P(DesktopVideo, TheVideoCostsItsTimeAndClosingItEarlyEndsTheMatch) {
    const bool watchToTheEnd = GetParam();
    Play(ModoDeJogo::NORMAL);
    zalvora::AnunciosHelper::GetInstance()->RequestRewarded(zalvora::TipoAnuncioRewarded::REVIVER);
    Keeper().SetEnabled(false);
    for (int i = 0; i < 5; ++i) KickAndJudge(Wide(1));
    ASSERT_TRUE(ReviveOffered());
    ASSERT_TRUE(platform::ui_testing::Click("btSimReviver"));
    driver.Step();
    ASSERT_TRUE(platform::ui_testing::VisibleInHierarchy("PainelVideo")) << "the video plays";
    auto* contagem = platform::SceneObject::Find("lbContagemVideo")->GetComponent<platform::Text>();
    EXPECT_NE(contagem->text.find("0:15"), std::string::npos) << contagem->text;
    driver.StepSeconds(5);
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
    if (!watchToTheEnd) return;
    // The video watched is spent: five more misses end the match.
    for (int i = 0; i < 5; ++i) KickAndJudge(Wide(1));
    driver.Step();
    EXPECT_FALSE(ReviveOffered());
    EXPECT_TRUE(Gm().Acabou());
}

INSTANTIATE_TEST_SUITE_P(WatchedOrClosed, DesktopVideo, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Watched" : "ClosedEarly"; });

}  // namespace
