#pragma once
// A match scene on the headless driver, driven through input: the bot for
// whole matches, KickAt for single kicks aimed by hand.
#include <gtest/gtest.h>

#include "content/Bot.h"
#include "content/MatchTuning.h"
#include "content/MatchSounds.h"
#include "content/Scenes.h"
#include "game/ClassWideState.h"
#include "game/HUD.h"
#include "game/PlayerInfo.h"
#include "game/ads/AnunciosHelper.h"
#include "game/managers/GameManager.h"
#include "game/misc/Bola.h"
#include "game/misc/Goleiro.h"
#include "platform/backend/headless/RecordingMixer.h"
#include "platform/core/Random.h"
#include "support/HeadlessDriver.h"

namespace testing_support {

class MatchFixture : public ::testing::Test {
protected:
    HeadlessDriver driver;
    content::Bot bot{driver.engine(), 7};
    platform::RecordingMixer* audio = nullptr;

    void SetUp() override {
        zalvora::ResetClassWideState();
        platform::Random::Seed(1234);
        audio = &platform::RecordingMixer::Install();
        // Made before the first frame: the sounds heard are counted frame by
        // frame, which a clip still being made would put off.
        content::MakeSounds();
        content::RegisterScenes(driver.engine());
    }
    void TearDown() override { zalvora::ResetClassWideState(); }

    zalvora::GameManager& Gm() { return *zalvora::GameManager::GetInstance(); }
    zalvora::Bola& Ball() { return *Gm().bola; }
    zalvora::Goleiro& Keeper() { return *Gm().goleiro; }
    zalvora::PlayerInfo& Record() { return *zalvora::PlayerInfo::GetInstance(); }
    bool ReviveOffered() { return Gm().hud->panelReviver->activeInHierarchy(); }

    // Starts a match in this mode straight away (the replay path).
    void Play(zalvora::ModoDeJogo modo) {
        content::PlayDirectly(driver.engine(), modo);
        driver.Step();
        ASSERT_NE(zalvora::GameManager::GetInstance(), nullptr);
    }
    void WaitUntilKickable() {
        driver.RunUntil([&] { return Ball().podeChutar && zalvora::GameManager::GetJogando(); }, 1200, 1.0 / 60,
                        "ball ready");
    }
    // Presses on the ball where the camera shows it, releases over target.
    void KickAt(const glm::vec3& target) {
        WaitUntilKickable();
        driver.input().PointerDown(content::Bot::ToScreen(Ball().transform().position()));
        driver.Step();
        driver.input().PointerUp(content::Bot::ToScreen(target));
        driver.Step();
    }
    // Runs until the current kick has an outcome (or the match an end).
    void RunUntilOutcome() {
        driver.RunUntil([&] { return Gm().temNovoChute || Gm().errouChute || Gm().Acabou() || ReviveOffered(); },
                        600, 1.0 / 60, "kick outcome");
    }
    void KickAndJudge(const glm::vec3& target) {
        KickAt(target);
        ASSERT_TRUE(Ball().Chutou()) << "the kick was refused";
        RunUntilOutcome();
    }
    // One frame with the bot at the controls.
    void BotFrame() {
        bot.BeforeFrame();
        driver.Step();
        bot.AfterFrame();
    }
    void BotKicks(int n, int maxFrames = 30000) {
        const std::size_t goal = bot.outcomes().size() + static_cast<std::size_t>(n);
        for (int i = 0; i < maxFrames && bot.outcomes().size() < goal; ++i) BotFrame();
        ASSERT_EQ(bot.outcomes().size(), goal) << "the bot did not see " << n << " outcomes";
    }
    // Points of the goal.
    static glm::vec3 TopCorner(float side) {
        return {side * (content::tuning::kGoalHalfWidth - 0.4f), content::tuning::kGoalHeight - 0.35f, 0};
    }
    static glm::vec3 Wide(float side) { return {side * (content::tuning::kGoalHalfWidth + 1.0f), 0.8f, 0}; }
};

}  // namespace testing_support
