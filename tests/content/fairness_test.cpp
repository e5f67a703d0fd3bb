// The seeded bot against the keeper: well-aimed kicks go in about half the time.
#include "match_fixture.h"

#include <cstdio>

using namespace testing_support;

TEST_F(MatchFixture, WellAimedKicksScoreAboutHalfTheTime) {
    Play(zalvora::ModoDeJogo::POR_TEMPO);
    int goals = 0;
    bot.onOutcome = [&](content::KickOutcome o) { goals += o == content::KickOutcome::Goal; };
    while (bot.outcomes().size() < 200) {
        BotFrame();
        if (Gm().Acabou()) {
            Gm().NovoJogo();
            driver.Step();
        }
    }
    const double ratio = goals / 200.0;
    std::printf("goal ratio over 200 kicks: %.2f\n", ratio);
    EXPECT_GT(ratio, 0.3) << "the keeper saves nearly everything";
    EXPECT_LT(ratio, 0.7) << "the keeper saves nearly nothing";
}
