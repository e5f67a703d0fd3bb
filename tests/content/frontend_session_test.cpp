// A whole session from launch, by one device only, three times: mouse,
// keyboard, gamepad. Splash, menu, mode, intro, a full match, game over, a
// saved name, the leaderboard, back to the menu, the leaderboard from the
// menu, the settings (the language renames the menu; audio off is silence),
// quit.
#include "frontend_fixture.h"

#include <memory>

#include "content/Bot.h"
#include "game/managers/GameManager.h"
#include "game/misc/Bola.h"
#include "platform/core/Application.h"
#include "platform/store/KeyValueStore.h"

using namespace testing_support;
using zalvora::GameManager;

namespace {

class Session : public FrontEndFixture, public ::testing::WithParamInterface<Device> {
protected:
    std::string Name() const { return std::string("Jogador") + ToString(GetParam()); }

    // A whole NORMAL match to its end, the revive declined.
    void PlayMatch() {
        if (GetParam() == Device::Keyboard) {
            PlayByKeys();
            return;
        }
        content::Bot bot(driver.engine(), 3);
        bot.device = GetParam() == Device::Mouse ? content::Bot::Device::Pointer : content::Bot::Device::Gamepad;
        bot.acceptRevive = false;
        bot.afterMatch = content::Bot::AfterMatch::SaveAndShowLeaderboard;
        bot.name = Name();
        for (int i = 0; i < 60 * 600 && !bot.finished(); ++i) {
            bot.BeforeFrame();
            driver.Step();
            bot.AfterFrame();
        }
        ASSERT_TRUE(bot.finished()) << "the bot never reached the leaderboard";
    }

    // The keyboard alone: the aim keys make it a controller; Space kicks
    // where the crosshair points; the name goes in by typing and Enter.
    void PlayByKeys() {
        driver.input().Tap(platform::Key::Left);
        driver.input().Tap(platform::Key::Right);
        for (int i = 0; i < 60 * 600 && !Shown("btNaoReviver") && !GameManager::FoiGameOver(); ++i) {
            GameManager* gm = GameManager::GetInstance();
            if (gm && gm->bola && gm->bola->podeChutar && GameManager::GetJogando()) driver.input().Tap(platform::Key::Space);
            driver.Step();
        }
        if (Shown("btNaoReviver")) Use("btNaoReviver");

        ASSERT_TRUE(driver.RunUntil([] { return Shown("inputNome"); }, 60 * 20, 1.0 / 60, "the name field"));
        driver.Step(30);
        FocusOn("inputNome");  // the field edits once it has the focus
        driver.input().Type(Name());
        driver.Step();
        driver.input().Tap(platform::Key::Enter);
        driver.Step(3);
    }

    bool BoardShows(const std::string& name) {
        for (int i = 1; i <= 10; ++i) {
            const std::string row = std::string("txtPlacar").append(std::to_string(i));  // not "..." + temporary: -Wrestrict
            if (TextOf(row.c_str()).find(name) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_P(Session, LaunchToQuitWithOneDevice) {
    UseDevice(GetParam());
    LaunchToMenu();
    Use("btJogar");
    Use("btModoNormal");
    ASSERT_TRUE(driver.RunUntil([] { return GameManager::GetJogando(); }, 60 * 10, 1.0 / 60, "the intro's end"));

    PlayMatch();
    ASSERT_TRUE(driver.RunUntil([] { return Shown("TelaPlacares"); }, 60 * 5, 1.0 / 60, "the leaderboard"));
    EXPECT_TRUE(BoardShows(Name()));
    Leave("btVoltarPlacares");
    EXPECT_FALSE(Shown("TelaPlacares"));
    Use("btMenuGameOver");
    ASSERT_TRUE(driver.RunUntil([] { return Shown("btJogar"); }, 60 * 10, 1.0 / 60, "back at the menu"));
    driver.Step(70);  // the scene's fade from black

    Use("btVerPlacares");
    ASSERT_TRUE(Shown("TelaPlacares"));
    EXPECT_FALSE(Shown("btJogar"));
    EXPECT_TRUE(BoardShows(Name()));
    Leave("btVoltarPlacares");
    EXPECT_FALSE(Shown("TelaPlacares"));
    EXPECT_TRUE(Shown("btJogar"));

    Use("btConfiguracoes");
    Use("btIdiomaDir");
    Leave("btVoltarOpcoes");
    EXPECT_EQ(TextOf("btJogar"), "Jogar");
    EXPECT_EQ(TextOf("btSair"), "Sair");
    Use("btConfiguracoes");
    Use("audioToggle");
    Leave("btVoltarOpcoes");
    audio->Clear();
    Use("btJogar");
    ASSERT_NE(audio->LastStart("clique"), nullptr);
    EXPECT_FLOAT_EQ(audio->LastStart("clique")->audibleVolume(), 0.f) << "silence";
    Leave("btVoltarPMJ");

    Use("btSair");
    EXPECT_TRUE(platform::Application::quitRequested());
}

INSTANTIATE_TEST_SUITE_P(Devices, Session, ::testing::Values(Device::Mouse, Device::Keyboard, Device::Gamepad),
                         [](const auto& info) { return std::string(ToString(info.param)); });

}  // namespace
