// Keyboard and gamepad focus on the real screens goes where the arrow
// points: sideways within a row, up and down to the next row.
#include "frontend_fixture.h"

#include "game/HUD.h"
#include "game/managers/GameManager.h"
#include "game/managers/TelaGameOverManager.h"
#include "platform/ui/Toggle.h"

#include <optional>

using namespace testing_support;
namespace uit = platform::ui_testing;
using platform::Key;

namespace {

enum class Screen { GameOver, Settings };
// One case puts the focus on the widget named from, taps key once and expects the focus on the
// widget named to. The label becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct MoveCase {
    const char* label;
    Screen screen;
    const char* from;
    Key key;
    const char* to;  // the same as from: nothing that way
};

class FocusGeometry : public FrontEndFixture, public ::testing::WithParamInterface<MoveCase> {
protected:
    // Settings is reached as a player would, by a click, since the device stays at the fixture's
    // default, the mouse. The game over is reached without the menu: a match is started directly
    // and its revive is turned down as soon as the HUD is ready. Each wait is bounded at 600
    // frames, ten seconds at 60 a second.
    void Open(Screen s) {
        if (s == Screen::Settings) {
            LaunchToMenu();
            Use("btConfiguracoes");
            return;
        }
        content::PlayDirectly(driver.engine(), zalvora::ModoDeJogo::NORMAL);
        driver.Step();
        zalvora::GameManager* gm = zalvora::GameManager::GetInstance();
        ASSERT_NE(gm, nullptr);
        driver.RunUntil([&] { return gm->hud->hudPronto; }, 600, 1.0 / 60, "the overlay ready");
        gm->CancelarReward();  // straight to the game over
        driver.RunUntil([&] { return gm->hud->telaGameOver->GetAtivo(); }, 600, 1.0 / 60, "the game over");
    }
};

TEST_P(FocusGeometry, TheArrowTakesTheFocusToTheWidgetThatWay) {
    const MoveCase& c = GetParam();
    Open(c.screen);
    platform::SceneObject* from = uit::FindWidget(c.from);
    ASSERT_TRUE(from && Shown(c.from)) << c.from;
    // The focus is placed by code and given a frame of its own before the key, so the move is
    // judged from this widget and not from wherever the screen put the focus when it opened.
    platform::EventSystem::SetSelectedGameObject(from);
    driver.Step();
    driver.input().Tap(c.key);
    driver.Step();
    platform::SceneObject* now = Focused();
    // A lost focus reads as "none", which no case expects, so it fails here and never dereferences
    // null.
    EXPECT_EQ(now ? now->name() : "none", c.to);
}

// The cases describe the layouts. Game over: Save is above Leaderboards, which is above a row with
// Play Again on the left and Menu on the right. Settings: the language arrows are above audio, and
// the economy toggle is above the minus and plus pair, which is above Credits. Moving a widget on
// a screen means revising its cases.
INSTANTIATE_TEST_SUITE_P(
    Screens, FocusGeometry,
    ::testing::Values(
        MoveCase{"GameOverRightFromPlayAgainIsMenu", Screen::GameOver, "btJogarDeNovo", Key::Right, "btMenuGameOver"},
        MoveCase{"GameOverLeftFromMenuIsPlayAgain", Screen::GameOver, "btMenuGameOver", Key::Left, "btJogarDeNovo"},
        MoveCase{"GameOverUpFromMenuIsLeaderboards", Screen::GameOver, "btMenuGameOver", Key::Up, "btPlacares"},
        MoveCase{"GameOverUpFromLeaderboardsIsSave", Screen::GameOver, "btPlacares", Key::Up, "btSalvar"},
        MoveCase{"SettingsDownFromEconomyIsScreenFit", Screen::Settings, "economicoToggle", Key::Down,
                 "btAjusteMenos"},
        MoveCase{"SettingsDownFromScreenFitIsCredits", Screen::Settings, "btAjusteMais", Key::Down, "btCreditos"},
        MoveCase{"SettingsUpFromScreenFitIsEconomy", Screen::Settings, "btAjusteMenos", Key::Up, "economicoToggle"},
        MoveCase{"SettingsRightFromMinusIsPlus", Screen::Settings, "btAjusteMenos", Key::Right, "btAjusteMais"},
        MoveCase{"SettingsRightFromNextLanguageStays", Screen::Settings, "btIdiomaDir", Key::Right, "btIdiomaDir"},
        MoveCase{"SettingsLeftFromNextLanguageIsPrevious", Screen::Settings, "btIdiomaDir", Key::Left,
                 "btIdiomaEsq"},
        MoveCase{"SettingsDownFromPreviousLanguageIsAudio", Screen::Settings, "btIdiomaEsq", Key::Down,
                 "audioToggle"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace

namespace {

class CheckBoxLook : public FrontEndFixture {
protected:
    // The colour each named part was drawn in this frame, if drawn.
    static std::optional<glm::vec4> Drawn(const std::string& name) {
        // Only rectangles count, and the first one with the name wins. A part that was not drawn
        // gives nullopt, which is how the test tells that the tick is absent.
        for (const auto& c : uit::CanvasDrawList())
            if (c.kind == platform::DrawCommand::Kind::Rect && c.objectName == name) return c.color;
        return std::nullopt;
    }
};

TEST_F(CheckBoxLook, AFocusedCheckBoxRingsItsBoxAndKeepsItsStateInside) {
    LaunchToMenu();
    Use("btConfiguracoes");
    auto* toggle = uit::FindWidget("economicoToggle")->GetComponent<platform::Toggle>();
    // The loop's first round expects an unticked box, so the state is set here and not taken from
    // the stored option.
    toggle->SetIsOnWithoutNotify(false);
    platform::EventSystem::SetSelectedGameObject(uit::FindWidget("economicoToggle"));
    driver.StepSeconds(0.3);  // a focus given by code waits a reaction time for Enter
    // Each round checks the look, then presses Enter, which sets up the next: unticked is checked
    // and turned on, then ticked is checked and turned off.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "ticked" : "unticked");
        driver.Step();
        const auto ring = Drawn("economicoToggle"), face = Drawn("economicoToggleFace"),
                   check = Drawn("economicoToggleCheck");
        ASSERT_TRUE(ring && face);
        // High red with low blue marks the ring and high blue marks the face, so a focus colour
        // that spread over the whole box would fail the face's check.
        EXPECT_GT(ring->r, 0.9f);
        EXPECT_LT(ring->b, 0.3f) << "the ring shows the focus";
        EXPECT_GT(face->b, 0.9f) << "the box inside keeps its own light colour";
        EXPECT_EQ(check.has_value(), on);
        if (check) {
            EXPECT_GT(check->g, check->r) << "the tick is green";
        }
        driver.input().Tap(Key::Enter);
        driver.Step();
        EXPECT_EQ(toggle->isOn(), !on);
    }
}

}  // namespace
