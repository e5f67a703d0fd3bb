/*
 * Prints the outcomes of twenty bot kicks, then the driver's log, with no expectations of its own.
 */
#include "match_fixture.h"

#include <cstdio>

using namespace testing_support;

TEST_F(MatchFixture, Explore) {
    Play(zalvora::ModoDeJogo::POR_TEMPO);
    // Set before the kicks, or their outcomes would go unprinted.
    bot.onOutcome = [](content::KickOutcome o) { std::printf("%s\n", content::ToString(o)); };
    BotKicks(20);
    for (auto& l : driver.LogLines()) std::printf("LOG %s\n", l.c_str());
}
