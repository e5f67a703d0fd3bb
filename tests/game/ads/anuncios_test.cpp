/*
 * Runs the rewarded-ad facade against a simulated advertising SDK, with an engine clock that the
 * tests move forward themselves. A usual test loads a scene, requests an ad, runs past the waiting
 * interval, shows the ad, and then checks the close event and the reward. The facade is reached
 * through a class-wide instance that outlives scene changes, so that state is reset around each
 * test. The editor proxy is built through the same fixture and driven through the same interface,
 * but it never initialises the SDK.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/ads/AnunciosHelper.h"
#include "game/ads/AnunciosHelperEditorProxy.h"
#include "platform/core/SceneObject.h"
#include "platform/services/SimulatedAdvertisingSdk.h"
#include "support/HeadlessDriver.h"

using namespace zalvora;
using platform::SceneObject;
using platform::SimulatedAdvertisingSdk;
using platform::SimulatedShowOutcome;

namespace {

// A scene with one facade (real or proxy) and a second scene to reload into.
class AdsFixture : public ::testing::Test {
protected:
    testing_support::HeadlessDriver driver;
    SimulatedAdvertisingSdk* sdk = nullptr;
    // The scene builder reads these three flags when a scene loads, so a test has to set them
    // before calling Start or LoadScene.
    bool proxy = false;
    bool modoTeste = false;
    bool usarTestIDs = false;
    int closes = 0;

    // The class-wide state is cleared first, since an instance left by an earlier test would make
    // the facade of the new scene give way to it.
    void SetUp() override {
        AnunciosHelper::ResetClassWide();
        sdk = &SimulatedAdvertisingSdk::InstallForEngine();
        auto build = [this] {
            auto& o = SceneObject::Create("Ads");
            AnunciosHelper& a = proxy ? static_cast<AnunciosHelper&>(o.AddComponent<AnunciosHelperEditorProxy>())
                                      : o.AddComponent<AnunciosHelper>();
            // The flags arrive only after AddComponent has returned, so the helper can act on them
            // no earlier than that.
            a.modoTeste = modoTeste;
            a.usarTestIDs = usarTestIDs;
        };
        driver.RegisterScene(0, "A", build);
        driver.RegisterScene(1, "B", build);
    }
    void TearDown() override { AnunciosHelper::ResetClassWide(); }

    AnunciosHelper& Start() {
        driver.LoadScene(0);
        AnunciosHelper* a = AnunciosHelper::GetInstance();
        // Returned by reference: a missing helper ends the test, reported by gtest.
        if (!a) throw std::runtime_error("no AnunciosHelper after the scene loaded");
        // Counts close events on the surviving instance. Since that instance is kept across scene
        // loads, the listener stays attached as well.
        a->AoFecharRewarded.AddListener([this] { ++closes; });
        return *a;
    }
    // Runs until the engine clock is past `seconds`.
    void RunTo(double seconds) {
        // The comparison is strict, so the clock ends slightly past the requested time, by up to
        // one step. Checks close to a limit have to allow for that.
        driver.RunUntil([&] { return platform::Time::time() > seconds; }, 100000);
    }
};

TEST_F(AdsFixture, RealFacadeInitialisesOnceAndSurvivesReloads) {
    AnunciosHelper& a = Start();
    EXPECT_TRUE(driver.LogContains("Chamando start do ads helper"));
    EXPECT_TRUE(sdk->initialized);
    EXPECT_TRUE(sdk->pauseOnBackground);
    // Both scenes build a facade, so this load briefly creates a second one; the first must remain
    // the instance, at the same address.
    driver.LoadScene(1);  // the new scene's facade destroys itself
    driver.Step();
    EXPECT_EQ(AnunciosHelper::GetInstance(), &a);
    int facades = 0;
    for (const auto& o : driver.engine().objects())
        if (o->GetComponent<AnunciosHelper>()) ++facades;
    EXPECT_EQ(facades, 1);
}

TEST_F(AdsFixture, TestModeLeavesNoFacade) {
    // With this flag the facade removes itself on loading, so callers must expect GetInstance to
    // return null.
    modoTeste = true;
    driver.LoadScene(0);
    EXPECT_EQ(AnunciosHelper::GetInstance(), nullptr);
    EXPECT_FALSE(sdk->initialized);
}

TEST_F(AdsFixture, UnitIdFollowsTestIdSwitch) {
    for (bool test : {false, true}) {
        AnunciosHelper a;
        a.usarTestIDs = test;
        // Request through a fresh facade object, not a scene one: only the id matters here.
        sdk->requestedUnitIds.clear();
        a.RequestRewarded(TipoAnuncioRewarded::REVIVER);
        // The id is recorded during the request itself, so no engine step is needed; the list is
        // cleared in each round to keep the count at one.
        ASSERT_EQ(sdk->requestedUnitIds.size(), 1u);
        EXPECT_EQ(sdk->requestedUnitIds[0], test ? a.rewardedTestID : a.androidReviverID);
    }
}

TEST_F(AdsFixture, LoadedAdWaitsForTheIntervalAfterStart) {
    AnunciosHelper& a = Start();
    // The ad is loaded after half a second, well before the check at 1.0, so only the interval can
    // be holding it back.
    sdk->settings.loadDelay = 0.5;
    a.RequestRewarded(TipoAnuncioRewarded::REVIVER);
    RunTo(1.0);
    ASSERT_TRUE(a.rewardedAdReviver->IsLoaded());
    EXPECT_FALSE(a.TemRewarded(TipoAnuncioRewarded::REVIVER));  // clock at or below -1 + 10
    // The interval counts from -1, so the first ad becomes available once the clock is past 9: at
    // 1.0 it is refused, at 9.05 it is offered.
    RunTo(9.05);
    EXPECT_TRUE(a.TemRewarded(TipoAnuncioRewarded::REVIVER));
    EXPECT_FALSE(a.TemRewarded(TipoAnuncioRewarded::INDEFINIDO));
}

struct ShowCase {
    SimulatedShowOutcome outcome;
    bool rewarded;
};

class AdsShowOutcome : public AdsFixture, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(AdsShowOutcome, CloseEventOnceAndRewardOnlyWhenEarned) {
    AnunciosHelper& a = Start();
    sdk->settings.loadDelay = 0.1;
    sdk->settings.outcome = GetParam().outcome;
    a.RequestRewarded(TipoAnuncioRewarded::REVIVER);
    RunTo(9.5);
    ASSERT_TRUE(a.TemRewarded(TipoAnuncioRewarded::REVIVER));
    a.ShowRewarded(TipoAnuncioRewarded::REVIVER);
    // An ad that fails to show never counts as being watched, not even right after the call, but
    // its close event still arrives, so a waiting game can go on.
    EXPECT_EQ(AnunciosHelper::AssistindoAd(), GetParam().outcome != SimulatedShowOutcome::FailToShow);
    RunTo(11.0);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(AnunciosHelper::AssistindoAd());
    EXPECT_EQ(a.TemRecompensa(TipoAnuncioRewarded::REVIVER), GetParam().rewarded);
    // A reward stays available until it is consumed, and consuming it clears it, so one video
    // cannot pay out twice.
    a.ConsumirRecompensa();
    EXPECT_FALSE(a.TemRecompensa(TipoAnuncioRewarded::REVIVER));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AdsShowOutcome,
                         ::testing::Values(ShowCase{SimulatedShowOutcome::EarnReward, true},
                                           ShowCase{SimulatedShowOutcome::CloseWithoutReward, false},
                                           ShowCase{SimulatedShowOutcome::FailToShow, false}));

// The viewer closes the video before its end: one close event, no reward,
// and the time left counted down until then.
TEST_F(AdsFixture, AVideoClosedEarlyClosesOnceWithoutTheReward) {
    AnunciosHelper& a = Start();
    sdk->settings.loadDelay = 0.1;
    // Fifteen seconds leave room to close the video midway: after 5 seconds about 10 remain, with
    // a small tolerance for the clock running past the target.
    sdk->settings.showLength = 15;
    a.RequestRewarded(TipoAnuncioRewarded::REVIVER);
    RunTo(9.5);
    a.ShowRewarded(TipoAnuncioRewarded::REVIVER);
    const double shown = platform::Time::time();
    ASSERT_TRUE(sdk->Showing());
    RunTo(shown + 5);
    EXPECT_NEAR(sdk->ShowRemaining(platform::Time::time()), 10.0, 0.05);
    EXPECT_EQ(closes, 0);
    sdk->CloseShownAd();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(sdk->Showing());
    EXPECT_EQ(sdk->ShowRemaining(platform::Time::time()), 0.0);
    // Runs past the moment when the video would have ended by itself, to prove that the early
    // close also cancelled the regular ending.
    RunTo(shown + 16);
    EXPECT_EQ(closes, 1) << "closed once only";
    EXPECT_FALSE(a.TemRecompensa(TipoAnuncioRewarded::REVIVER));
    EXPECT_FALSE(AnunciosHelper::AssistindoAd());
    sdk->CloseShownAd();  // none on screen: nothing
    EXPECT_EQ(closes, 1);
}

TEST_F(AdsFixture, ShowWithoutLoadedAdShowsNothingAndRaisesNothing) {
    AnunciosHelper& a = Start();
    sdk->settings.loadDelay = -1;  // never loads
    a.RequestRewarded(TipoAnuncioRewarded::REVIVER);
    // The clock is past the interval by now, so the unloaded ad is the only reason why nothing can
    // be shown.
    RunTo(12.0);
    a.ShowRewarded(TipoAnuncioRewarded::REVIVER);
    // The extra steps give a delayed close event the chance to appear before the count is checked.
    driver.Step(60);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(sdk->shows, 0);
}

TEST_F(AdsFixture, RequestWithinIntervalAfterRewardReplacesLoadedAd) {
    AnunciosHelper& a = Start();
    sdk->settings.loadDelay = 0.1;
    a.RequestRewarded(TipoAnuncioRewarded::REVIVER);
    RunTo(9.5);
    a.ShowRewarded(TipoAnuncioRewarded::REVIVER);
    RunTo(10.5);
    ASSERT_TRUE(a.TemRecompensa(TipoAnuncioRewarded::REVIVER));
    a.RequestRewarded(TipoAnuncioRewarded::REVIVER);  // a new ad, loaded soon
    RunTo(11.0);
    auto loaded = a.rewardedAdReviver;
    ASSERT_TRUE(loaded->IsLoaded());
    // Less than two seconds have passed since the show at about 9.5, so the facade does not keep
    // the loaded ad but requests another. Together with the first request and the one after the
    // reward, that makes three ids.
    a.RequestRewarded(TipoAnuncioRewarded::REVIVER);  // still inside the interval: replaced
    EXPECT_NE(a.rewardedAdReviver, loaded);
    EXPECT_EQ(sdk->requestedUnitIds.size(), 3u);
}

TEST_F(AdsFixture, ProxyClosesAtOnceAlwaysRewardsAndKeepsTheInterval) {
    proxy = true;
    AnunciosHelper& a = Start();
    EXPECT_TRUE(driver.LogContains("Criado proxy da classe AnunciosHelper"));
    EXPECT_FALSE(sdk->initialized);
    RunTo(9.5);
    // The proxy offers an ad without any request, but only once the same initial interval is over.
    ASSERT_TRUE(a.TemRewarded(TipoAnuncioRewarded::REVIVER));
    a.ShowRewarded(TipoAnuncioRewarded::REVIVER);
    // Callers must be ready for the close event to arrive while they are still inside
    // ShowRewarded.
    EXPECT_EQ(closes, 1);  // raised before ShowRewarded returned
    EXPECT_TRUE(a.TemRecompensa(TipoAnuncioRewarded::REVIVER));
    const double shownAt = platform::Time::time();
    // The interval starts again with the show and lasts 10 seconds: 9.9 after it is too early,
    // 10.1 is enough.
    RunTo(shownAt + 9.9);
    EXPECT_FALSE(a.TemRewarded(TipoAnuncioRewarded::REVIVER));
    RunTo(shownAt + 10.1);
    EXPECT_TRUE(a.TemRewarded(TipoAnuncioRewarded::REVIVER));
}

}  // namespace
