// Whole matches played by the bot through input only, from the first frame
// through the revive offer, the game over, a saved name and the leaderboard,
// back to a new match: by mouse and by gamepad, in both modes.
#include "content/match_fixture.h"

#include "game/interface/TelaPlacares.h"
#include "game/social/PlacaresManager.h"
#include "platform/ui/UiTesting.h"

using namespace testing_support;
using zalvora::ModoDeJogo;
namespace uit = platform::ui_testing;

namespace {

struct WholeCase {
    const char* label;
    ModoDeJogo modo;
    content::Bot::Device device;
};

class WholeMatch : public MatchFixture, public ::testing::WithParamInterface<WholeCase> {};

TEST_P(WholeMatch, FromTheFirstKickToTheLeaderboardAndANewMatch) {
    const WholeCase& c = GetParam();
    if (c.device == content::Bot::Device::Gamepad) driver.input().SetJoysticks({"Test Pad"});
    bot.device = c.device;
    bot.afterMatch = content::Bot::AfterMatch::PlayAgain;
    bot.acceptRevive = true;
    bot.maxRevives = 1;
    bot.name = "Ana";
    Play(c.modo);
    bool offered = false, gameOverShown = false, boardShown = false;
    int goalsAtEnd = -1;
    for (int i = 0; i < 60 * 60 * 6 && !bot.finished(); ++i) {
        BotFrame();
        auto* gm = zalvora::GameManager::GetInstance();
        if (gm && gm->hud && gm->hud->panelReviver && gm->hud->panelReviver->activeInHierarchy()) offered = true;
        if (uit::VisibleInHierarchy("PanelGameOver") && !gameOverShown) {
            gameOverShown = true;
            goalsAtEnd = Record().GetGols();
        }
        if (uit::VisibleInHierarchy("TelaPlacares")) boardShown = true;
    }
    ASSERT_TRUE(bot.finished()) << "kicks " << bot.kicks();
    EXPECT_EQ(offered, c.modo == ModoDeJogo::NORMAL);
    EXPECT_TRUE(gameOverShown);
    EXPECT_TRUE(boardShown);
    // The saved result is in the leaderboard of that mode.
    auto lista = zalvora::PlacaresManager::GetInstance()->GetPlacaresPorModo(c.modo);
    ASSERT_TRUE(lista.has_value());
    ASSERT_EQ(lista->size(), 1u);
    EXPECT_EQ(lista->front().GetNomeJogador(), "Ana");
    EXPECT_EQ(lista->front().GetGols(), goalsAtEnd);
    // A new match: fresh record, no game over, the overlay fading back in.
    EXPECT_EQ(bot.matchesStarted(), 2);
    EXPECT_FALSE(Gm().Acabou());
    EXPECT_EQ(Record().GetGols(), 0);
    EXPECT_EQ(Record().GetChances(), 5);
    EXPECT_TRUE(zalvora::GameManager::GetJogando());
}

INSTANTIATE_TEST_SUITE_P(
    Overlay, WholeMatch,
    ::testing::Values(WholeCase{"NormalByMouse", ModoDeJogo::NORMAL, content::Bot::Device::Pointer},
                      WholeCase{"NormalByGamepad", ModoDeJogo::NORMAL, content::Bot::Device::Gamepad},
                      WholeCase{"TimeTrialByMouse", ModoDeJogo::POR_TEMPO, content::Bot::Device::Pointer},
                      WholeCase{"TimeTrialByGamepad", ModoDeJogo::POR_TEMPO, content::Bot::Device::Gamepad}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
