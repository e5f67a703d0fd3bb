#pragma once
// A match scene on the headless driver, with the bot and a recording mixer.
#include <gtest/gtest.h>

#include "content/Bot.h"
#include "content/Scenes.h"
#include "game/ClassWideState.h"
#include "game/managers/GameManager.h"
#include "platform/backend/headless/RecordingMixer.h"
#include "platform/core/Random.h"
#include "support/HeadlessDriver.h"

namespace testing_support {

class MatchFixture : public ::testing::Test {
protected:
    HeadlessDriver driver;
    content::Bot bot{driver.engine(), 7};

    void SetUp() override {
        zalvora::ResetClassWideState();
        platform::Random::Seed(1234);
        platform::RecordingMixer::Install();
        content::RegisterScenes(driver.engine());
    }
    void TearDown() override { zalvora::ResetClassWideState(); }

    zalvora::GameManager& Gm() { return *zalvora::GameManager::GetInstance(); }

    // Starts a match in this mode straight away (the replay path).
    void Play(zalvora::ModoDeJogo modo) {
        content::PlayDirectly(driver.engine(), modo);
        driver.Step();
        ASSERT_NE(zalvora::GameManager::GetInstance(), nullptr);
    }
    // One frame with the bot at the controls.
    void BotFrame() {
        bot.BeforeFrame();
        driver.Step();
        bot.AfterFrame();
    }
    // Runs the bot until it has seen n more outcomes (or the frame limit).
    void BotKicks(int n, int maxFrames = 20000) {
        const std::size_t goal = bot.outcomes().size() + static_cast<std::size_t>(n);
        for (int i = 0; i < maxFrames && bot.outcomes().size() < goal; ++i) BotFrame();
        ASSERT_EQ(bot.outcomes().size(), goal) << "the bot did not see " << n << " outcomes";
    }
};

}  // namespace testing_support
