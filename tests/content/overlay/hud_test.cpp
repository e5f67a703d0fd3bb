// The overlay through input: the clock, the attempt markers, the back key's
// guards, the pause, leaving from the pause menu, the game-over count and
// its refused saves, the leaderboard's lists, a second revive offer, the
// trophy toasts and a screen that changes size.
#include "content/match_fixture.h"

#include "game/helpers/IdiomaHelper.h"
#include "game/helpers/TextosHelper.h"
#include "game/interface/AvisoTrofeu.h"
#include "game/interface/GUIRects.h"
#include "game/interface/TelaPlacares.h"
#include "game/managers/TelaGameOverManager.h"
#include "game/managers/TrofeuManager.h"
#include "game/social/PlacaresManager.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/services/AchievementsService.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiTesting.h"

using namespace testing_support;
using zalvora::ModoDeJogo;
namespace uit = platform::ui_testing;

namespace {

// Fixture for driving the overlay through simulated input and reading back what it shows. Tests
// reach a state with PlayReady, MissUntilOffer or ToGameOverWithGoals, act through Back and
// ClickNow, then look at widgets, the last GUI pass or the HUD's own flags. The helpers use
// ASSERT, which on failure returns from the helper and not from the test that called it, so a
// failed setup step can be followed by further failures in the caller.
class HudFixture : public MatchFixture {
protected:
    // Looked up through Gm() on every call instead of being kept in a member, so a test that
    // reloads the scene does not hold on to the old overlay.
    zalvora::HUD& Hud() { return *Gm().hud; }
    // Starts a match and steps until the overlay reports itself ready. Waiting matters because the
    // back key does not pause while hudPronto is still false, as the NotReady case below shows.
    void PlayReady(ModoDeJogo modo) {
        Play(modo);
        driver.RunUntil([&] { return Hud().hudPronto; }, 600, 1.0 / 60, "the overlay ready");
    }
    // Queues one press and runs one frame, so the overlay has handled the key by the time this
    // returns and the caller can check the result directly.
    void Back() {
        driver.input().Tap(platform::Key::Escape);
        driver.Step();
    }
    // Visibility is asserted before the click, so a widget inside a hidden panel fails the test
    // under its own name. The frame stepped afterwards lets the click's effects reach the widgets
    // and the draw list.
    void ClickNow(const char* widget) {
        ASSERT_TRUE(uit::VisibleInHierarchy(widget)) << widget;
        ASSERT_TRUE(uit::Click(widget)) << widget;
        driver.Step();
    }
    // The attempt markers of the last GUI pass, top to bottom ("0" or "X").
    std::string Markers() {
        // Filters on the object name because the goal count is also drawn as a "0" text and would
        // otherwise be counted as a marker. It reads the last pass already drawn, so step a frame
        // after changing the attempts and before calling it.
        std::string out;
        for (const auto& c : uit::LastGuiDrawList())
            if (c.kind == platform::DrawCommand::Kind::Text && (c.objectName == "chances" || c.objectName == "chancesX"))
                out += c.text;
        return out;
    }
    void MissUntilOffer() {
        // With the keeper off, nothing but the aim decides the kick. It stays off after this
        // returns, so later kicks in the same test also meet no keeper.
        Keeper().SetEnabled(false);
        // Five attempts at most: the offer comes with the last miss.
        for (int i = 0; i < 5 && !ReviveOffered() && !HasFatalFailure(); ++i) KickAndJudge(Wide(1));
        ASSERT_TRUE(ReviveOffered()) << "no revive offer after the attempts ran out";
    }
    // Plays a normal match to its end: the goals first, then misses until the offer, then the
    // offer declined. The goals must come first, because the misses use up the attempts and
    // declining ends the match.
    void ToGameOverWithGoals(int goals) {
        PlayReady(ModoDeJogo::NORMAL);
        Keeper().SetEnabled(false);
        // Alternates the corners: i = 0 goes to -1, i = 1 to +1, i = 2 to -1 again.
        for (int i = 0; i < goals; ++i) KickAndJudge(TopCorner(i % 2 ? 1.f : -1.f));
        MissUntilOffer();
        ClickNow("btNaoReviver");
        ASSERT_TRUE(Gm().Acabou());
    }
    zalvora::TelaGameOverManager& Tela() { return *Hud().telaGameOver; }
};

// ---- the clock ------------------------------------------------------------------------

struct ClockCase {
    float seconds;
    const char* text;
};
class ClockTest : public HudFixture, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockTest, ShowsWholeSecondsLeftRoundedUp) {
    // Writes the remaining time straight into the manager, after the overlay is ready, and needs
    // one more frame for the label to be rewritten from it.
    PlayReady(ModoDeJogo::POR_TEMPO);
    Gm().tmpRestante = GetParam().seconds;  // before the first kick the clock stands
    driver.Step();
    EXPECT_EQ(uit::WidgetText("lbTempoRestante"), GetParam().text);
    EXPECT_TRUE(uit::VisibleInHierarchy("lbTempoRestante"));
}

// Fractions round up: 125.4 s becomes 126 s, shown as 02:06, and 59.01 s becomes a full 01:00.
// Below zero the label stays at 00:00, and 6000 s shows that minutes run past two digits instead
// of turning into hours.
INSTANTIATE_TEST_SUITE_P(Overlay, ClockTest,
                         ::testing::Values(ClockCase{90, "01:30"}, ClockCase{125.4f, "02:06"}, ClockCase{61.2f, "01:02"},
                                           ClockCase{59.01f, "01:00"}, ClockCase{0, "00:00"},
                                           ClockCase{-0.3f, "00:00"}, ClockCase{6000, "100:00"}));

TEST_F(HudFixture, NormalModeHasNoClock) {
    PlayReady(ModoDeJogo::NORMAL);
    EXPECT_FALSE(uit::VisibleInHierarchy("lbTempoRestante"));
}

// ---- markers ---------------------------------------------------------------------------

struct MarkerCase {
    ModoDeJogo modo;
    int misses;
    // Expected markers from top to bottom. Used attempts are crossed from the bottom up, so two
    // misses out of five read "000XX".
    const char* markers;
};
class MarkerTest : public HudFixture, public ::testing::WithParamInterface<MarkerCase> {};

// Misses the given number of times, then reads the markers from a fresh frame. Timed mode expects
// an empty string even after three misses, since it draws no attempt markers at all.
TEST_P(MarkerTest, OneMarkerPerAttemptUsedOnesCrossed) {
    PlayReady(GetParam().modo);
    Keeper().SetEnabled(false);
    for (int i = 0; i < GetParam().misses; ++i) KickAndJudge(Wide(1));
    driver.Step();
    EXPECT_EQ(Markers(), GetParam().markers);
    // The goal count is drawn over its shadow in every mode.
    const auto texts = uit::LastGuiTexts();
    // Fatal on purpose: the two lines below index the list and would read past its end if fewer
    // texts had been drawn. They also fix the goal count and its shadow as the first two texts of
    // the pass.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "0");
    EXPECT_EQ(texts[1], "0");
}

INSTANTIATE_TEST_SUITE_P(Overlay, MarkerTest,
                         ::testing::Values(MarkerCase{ModoDeJogo::NORMAL, 0, "00000"},
                                           MarkerCase{ModoDeJogo::NORMAL, 2, "000XX"},
                                           MarkerCase{ModoDeJogo::NORMAL, 4, "0XXXX"},
                                           MarkerCase{ModoDeJogo::POR_TEMPO, 0, ""},
                                           MarkerCase{ModoDeJogo::POR_TEMPO, 3, ""}));

// ---- the back key and the pause ----------------------------------------------------------------

enum class Guard { None, ReviveShown, AfterVideo, GameOver, NotReady };
struct BackCase {
    const char* label;
    Guard guard;
    bool pauses;
};
class BackKeyTest : public HudFixture, public ::testing::WithParamInterface<BackCase> {};

// Brings the match into the guarded state, presses back once, then checks that the flag, the time
// scale and the menu panel agree. The refused cases expect a time scale of 1, so the revive offer
// and the game over are states in which time keeps running.
TEST_P(BackKeyTest, PausesOnlyWhenAPauseMakesSense) {
    if (GetParam().guard == Guard::NotReady) {
        Play(ModoDeJogo::NORMAL);  // the display still fading in
        // If the overlay were already ready here, the case would quietly repeat the plain Playing
        // one, so this is checked before the key is pressed.
        ASSERT_FALSE(Hud().hudPronto);
    } else {
        PlayReady(ModoDeJogo::NORMAL);
    }
    switch (GetParam().guard) {
        case Guard::ReviveShown: MissUntilOffer(); break;
        case Guard::AfterVideo:
            MissUntilOffer();
            ClickNow("btSimReviver");  // the proxy's video closes at once; 3 s of lock follow
            driver.Step();
            // Proves that the lock is still running when the key is pressed. Without it the match
            // would be back in ordinary play, where back does pause.
            ASSERT_GT(Gm().GetDelayRetornandoRewarded(), 0);
            break;
        case Guard::GameOver:
            MissUntilOffer();
            ClickNow("btNaoReviver");
            break;
        // None needs no further setup, and NotReady was already arranged above by leaving out the
        // wait.
        default: break;
    }
    Back();
    EXPECT_EQ(Hud().jogoEmPausa, GetParam().pauses);
    EXPECT_EQ(platform::Time::timeScale(), GetParam().pauses ? 0.f : 1.f);
    EXPECT_EQ(uit::VisibleInHierarchy("PanelMenuPausa"), GetParam().pauses);
}

INSTANTIATE_TEST_SUITE_P(Overlay, BackKeyTest,
                         ::testing::Values(BackCase{"Playing", Guard::None, true},
                                           BackCase{"ReviveShown", Guard::ReviveShown, false},
                                           BackCase{"JustAfterTheVideo", Guard::AfterVideo, false},
                                           BackCase{"MatchOver", Guard::GameOver, false},
                                           BackCase{"DisplayNotReady", Guard::NotReady, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// One full round trip by key, then one by buttons. Besides the time scale, the pause must switch
// the ball component off and on again and swap the pause caption for the resume one.
TEST_F(HudFixture, BackTwicePausesAndResumes) {
    PlayReady(ModoDeJogo::NORMAL);
    Back();
    EXPECT_EQ(platform::Time::timeScale(), 0.f);
    EXPECT_FALSE(Ball().enabled());
    EXPECT_FALSE(uit::VisibleInHierarchy("lbBtPause"));
    EXPECT_TRUE(uit::VisibleInHierarchy("lbBtRetomar"));
    EXPECT_TRUE(uit::LastGuiDrawList().empty()) << "nothing drawn over the pause menu";
    Back();
    EXPECT_EQ(platform::Time::timeScale(), 1.f);
    EXPECT_TRUE(Ball().enabled());
    EXPECT_FALSE(uit::VisibleInHierarchy("PanelMenuPausa"));
    EXPECT_TRUE(uit::VisibleInHierarchy("lbBtPause"));
    // The pause button and the menu's continue button do the same.
    ClickNow("btPause");
    EXPECT_TRUE(Hud().jogoEmPausa);
    ClickNow("btRetomarJogo");
    EXPECT_FALSE(Hud().jogoEmPausa);
}

// Leaving the application pauses the match, but returning does not resume it; that is left to the
// player. A frame is stepped after each report so the overlay has had the chance to react to both.
TEST_F(HudFixture, GoingToTheBackgroundPausesAndComingBackStaysPaused) {
    PlayReady(ModoDeJogo::NORMAL);
    platform::Application::ReportPause(true);
    driver.Step();
    EXPECT_TRUE(Hud().jogoEmPausa);
    platform::Application::ReportPause(false);
    driver.Step();
    EXPECT_TRUE(Hud().jogoEmPausa);
}

TEST_F(HudFixture, AGamepadGetsTheFocusOnContinueAndLosesItOnResume) {
    // The pad is connected before the match starts, so the overlay is already in its gamepad form
    // when it becomes ready.
    driver.input().SetJoysticks({"Test Pad"});
    PlayReady(ModoDeJogo::NORMAL);
    EXPECT_FALSE(uit::VisibleInHierarchy("btPause")) << "no pause button with a gamepad";
    EXPECT_TRUE(uit::VisibleInHierarchy("MiraUI")) << "the crosshair shows instead";
    driver.input().PadTap(platform::GamepadButton::B);  // the back button
    driver.Step();
    ASSERT_TRUE(Hud().jogoEmPausa);
    // The A press below carries no position and acts on the selected widget, so the continue
    // button must hold the selection for the pad to be able to resume.
    EXPECT_EQ(platform::EventSystem::currentSelectedGameObject(), uit::FindWidget("btRetomarJogo"));
    driver.input().PadTap(platform::GamepadButton::A);
    driver.Step();
    EXPECT_FALSE(Hud().jogoEmPausa);
    // The selection has to be emptied on resume; otherwise a later A press during play would still
    // have a menu button to act on.
    EXPECT_EQ(platform::EventSystem::currentSelectedGameObject(), nullptr);
}

// ---- leaving -----------------------------------------------------------------------------------

struct LeaveCase {
    const char* label;
    const char* button;
    // The value expected of the static GetJogando flag, both right after the click and after the
    // reload: true starts a new match, false leads to the menu.
    bool jogando;
};
class LeaveTest : public HudFixture, public ::testing::WithParamInterface<LeaveCase> {};

// Follows the whole exit: the click ends the pause, the fade grows, the scene is reloaded. The
// playing flag is checked on both sides of the reload because it has to outlive the manager that
// was destroyed.
TEST_P(LeaveTest, FromThePauseMenuResumesThenFadesAndReloads) {
    PlayReady(ModoDeJogo::NORMAL);
    // A handle, not an address: the reloaded manager may be built where
    // the old one was freed.
    const platform::Ref<zalvora::GameManager> before(&Gm());
    Back();
    ClickNow(GetParam().button);
    EXPECT_FALSE(Hud().jogoEmPausa);
    EXPECT_EQ(platform::Time::timeScale(), 1.f);  // resumed first, so the fade can run
    EXPECT_TRUE(Hud().saindo);
    EXPECT_EQ(zalvora::GameManager::GetJogando(), GetParam().jogando);
    driver.StepSeconds(0.5);
    EXPECT_GT(Hud().alfaFade, 0.3f);
    // Both halves are needed. An instance also exists before the reload, so the empty old handle
    // shows that it is gone, and GetInstance shows that its successor is there before Gm() is used
    // again.
    driver.RunUntil([&] { return !before.Get() && zalvora::GameManager::GetInstance(); }, 120, 1.0 / 60,
                    "the reload");
    driver.Step();
    EXPECT_EQ(zalvora::GameManager::GetJogando(), GetParam().jogando);
    EXPECT_FALSE(Gm().Acabou());
}

INSTANTIATE_TEST_SUITE_P(Overlay, LeaveTest,
                         ::testing::Values(LeaveCase{"Restart", "btRecomecar", true},
                                           LeaveCase{"Menu", "btVoltarMenu", false}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- game over --------------------------------------------------------------------------------

class GameOverCountTest : public HudFixture, public ::testing::WithParamInterface<int> {};

// Runs once with no goals and once with three, because the count that runs up to the final score
// decides when the screen starts to answer. GetAtivo turns true at the end of that count, and the
// play-again button then has the selection.
TEST_P(GameOverCountTest, CountsUpThenTheScreenAnswers) {
    const int goals = GetParam();
    ToGameOverWithGoals(goals);
    EXPECT_FALSE(uit::VisibleInHierarchy("btPause")) << "the match's pause button goes with it";
    driver.RunUntil([&] { return uit::EffectiveAlpha("CaixaGameOver") >= 1.f; }, 120, 1.0 / 60, "the fade in");
    driver.Step();
    EXPECT_EQ(Tela().GetAtivo(), goals == 0) << "with no goals the count ends at once";
    // Save before the count has finished: refused, the panel stays.
    if (goals > 0) {
        // The log is emptied first, so the refusal found below can only come from this click.
        driver.ClearLog();
        ClickNow("btSalvar");
        EXPECT_TRUE(driver.LogContains("nao foi possivel salvar"));
        EXPECT_TRUE(uit::VisibleInHierarchy("PanelSalvarPontos"));
    }
    driver.RunUntil([&] { return Tela().GetAtivo(); }, 60, 1.0 / 60, "the count");
    EXPECT_EQ(uit::WidgetText("lbGolsFinal"), std::to_string(goals));
    EXPECT_EQ(platform::EventSystem::currentSelectedGameObject(), uit::FindWidget("btJogarDeNovo"));
}

INSTANTIATE_TEST_SUITE_P(Overlay, GameOverCountTest, ::testing::Values(0, 3));

// Whatever the name field took shows whole on the leaderboard, beside goal
// counts of one to four digits, and the line stays inside its box.
TEST_F(HudFixture, ANameAsLongAsTheFieldTakesShowsWholeAndFitsItsLine) {
    PlayReady(ModoDeJogo::NORMAL);
    auto* campo = uit::FindWidget("inputNome")->GetComponent<platform::InputField>();
    ASSERT_EQ(campo->characterLimit(), static_cast<int>(zalvora::TelaPlacares::kMaxNome)) << "field and line agree";
    const std::string nome(zalvora::TelaPlacares::kMaxNome, 'W');  // the widest letter
    const auto placares = zalvora::PlacaresManager::GetInstance();
    // Entries go in through the manager, without playing matches, to get goal counts of four,
    // three and one digits beside the longest name.
    for (const int gols : {4321, 120, 7}) placares->SalvarPlacar(zalvora::Placar(ModoDeJogo::NORMAL, nome, gols));
    Tela().telaPlacares->sceneObject().SetActive(true);
    driver.Step();
    int lines = 0;
    for (const auto& c : platform::UiModule::Get()->BuildCanvasDrawList()) {
        // rfind with position 0 returns 0 only when the name starts with "txtPlacar", so this
        // keeps the leaderboard's lines and drops the other canvas text. The check for 'W' then
        // drops lines without one of the saved names.
        if (c.kind != platform::DrawCommand::Kind::Text || c.objectName.rfind("txtPlacar", 0) != 0) continue;
        if (c.text.find('W') == std::string::npos) continue;
        ++lines;
        SCOPED_TRACE(c.text);
        // The space after the name makes sure that all of its letters were drawn and that
        // something follows them; a name cut short would not match.
        EXPECT_NE(c.text.find(nome + " "), std::string::npos) << "the name whole";
        ASSERT_TRUE(c.layout);
        // One unit of slack absorbs rounding in the measured text width.
        EXPECT_LE(c.layout->size.x, c.rect.width + 1.f) << "wider than its line";
    }
    // Guards the loop itself: if no line matched the filters, none of the checks inside would have
    // run and the test would pass for nothing.
    EXPECT_EQ(lines, 3);
}

// Walks the save from end to end: refused while the placeholder stands, accepted with a typed
// name, shown in the list of its mode, absent from the other mode, then back to the game over.
TEST_F(HudFixture, SaveWithThePlaceholderIsRefusedTypedNameIsSavedAndTheLeaderboardOpens) {
    ToGameOverWithGoals(1);
    driver.RunUntil([&] { return Tela().GetAtivo(); }, 300, 1.0 / 60, "the count");
    EXPECT_EQ(uit::WidgetText("inputNome"), "Insert your name");
    driver.ClearLog();
    ClickNow("btSalvar");
    EXPECT_TRUE(driver.LogContains("nao foi possivel salvar"));
    // A mode without entries yields no list at all, not an empty one, so the refusal is checked
    // with has_value.
    EXPECT_FALSE(zalvora::PlacaresManager::GetInstance()->GetPlacaresPorModo(ModoDeJogo::NORMAL).has_value());

    ClickNow("inputNome");  // selecting it clears the placeholder
    EXPECT_EQ(uit::WidgetText("inputNome"), "");
    // Mixes a two-byte letter, a space and a four-byte emoji, so that typing, storing and drawing
    // are all tried with text beyond ASCII.
    driver.input().Type("Z\u00E9 \U0001F600");
    driver.Step();
    driver.input().Tap(platform::Key::Enter);  // Enter saves
    driver.Step();
    EXPECT_FALSE(uit::VisibleInHierarchy("PanelSalvarPontos"));
    EXPECT_TRUE(uit::VisibleInHierarchy("TelaPlacares")) << "opened at the end of the saving frame";
    EXPECT_FALSE(uit::VisibleInHierarchy("PanelBotoes"));
    // The line shows a no-break space where the player typed an ordinary one. The change is for
    // display alone: the stored name checked below still has the plain space.
    EXPECT_EQ(uit::WidgetText("txtPlacar1"), "01. Z\u00E9\u00A0\U0001F600 . . . . . . . . . . . . . . 1");
    EXPECT_EQ(uit::WidgetText("txtPlacar2"), std::string(zalvora::TelaPlacares::kLinhaVazia));
    // The button of the list on show is disabled and the other one enabled. The pair swaps when
    // the timed list is opened below.
    EXPECT_FALSE(uit::Interactable("btNormal"));
    EXPECT_TRUE(uit::Interactable("btTempo"));
    const auto lista = zalvora::PlacaresManager::GetInstance()->GetPlacaresPorModo(ModoDeJogo::NORMAL);
    ASSERT_TRUE(lista && lista->size() == 1);
    EXPECT_EQ(lista->front().GetNomeJogador(), "Z\u00E9 \U0001F600");

    // The other mode's list, then back to the game over by the back key.
    ClickNow("btTempo");
    EXPECT_EQ(uit::WidgetText("txtPlacar1"), std::string(zalvora::TelaPlacares::kLinhaVazia));
    EXPECT_FALSE(uit::Interactable("btTempo"));
    EXPECT_TRUE(uit::Interactable("btNormal"));
    Back();
    EXPECT_FALSE(uit::VisibleInHierarchy("TelaPlacares"));
    EXPECT_TRUE(uit::VisibleInHierarchy("PanelBotoes"));
    EXPECT_FALSE(uit::VisibleInHierarchy("PanelSalvarPontos")) << "one save per match";
    Back();  // nobody listens any more: nothing reopens or breaks
    EXPECT_FALSE(uit::VisibleInHierarchy("TelaPlacares"));
}

// A match without a goal is a result like any other: the save is offered
// and the entry stored and listed with its 0.
TEST_F(HudFixture, AResultWithNoGoalsIsOfferedTheSaveAndStored) {
    ToGameOverWithGoals(0);
    driver.RunUntil([&] { return Tela().GetAtivo(); }, 300, 1.0 / 60, "the count");
    EXPECT_TRUE(uit::VisibleInHierarchy("PanelSalvarPontos"));
    ClickNow("inputNome");
    driver.input().Type("Ana");
    driver.Step();
    driver.input().Tap(platform::Key::Enter);
    driver.Step();
    const auto lista = zalvora::PlacaresManager::GetInstance()->GetPlacaresPorModo(ModoDeJogo::NORMAL);
    ASSERT_TRUE(lista && lista->size() == 1);
    EXPECT_EQ(lista->front().GetGols(), 0);
    EXPECT_TRUE(uit::VisibleInHierarchy("TelaPlacares"));
    const std::string linha = uit::WidgetText("txtPlacar1");
    // The first seven characters are the rank, a dot, a space and the three letters of the name;
    // the last character is the goal count.
    EXPECT_EQ(linha.substr(0, 7), "01. Ana") << linha;
    EXPECT_EQ(linha.back(), '0') << linha;
}

// Two rules of the game-over screen: the leaderboard does not open until the count has ended, and
// a name emptied by selecting the field can be saved with the button. The placeholder left
// untouched is refused, and so is a blank name confirmed with Enter, as the neighbouring tests
// show.
TEST_F(HudFixture, TheLeaderboardButtonWaitsForTheCountAndANameClearedAndLeftEmptyIsSaved) {
    ToGameOverWithGoals(2);
    ClickNow("btPlacares");
    driver.Step();
    EXPECT_FALSE(uit::VisibleInHierarchy("TelaPlacares")) << "refused while counting";
    driver.RunUntil([&] { return Tela().GetAtivo(); }, 300, 1.0 / 60, "the count");
    ClickNow("btPlacares");
    EXPECT_TRUE(uit::VisibleInHierarchy("TelaPlacares"));
    ClickNow("btVoltarPlacares");
    EXPECT_FALSE(uit::VisibleInHierarchy("TelaPlacares"));
    ClickNow("inputNome");
    ClickNow("btSalvar");
    const auto lista = zalvora::PlacaresManager::GetInstance()->GetPlacaresPorModo(ModoDeJogo::NORMAL);
    ASSERT_TRUE(lista && lista->size() == 1);
    EXPECT_EQ(lista->front().GetNomeJogador(), "");
    EXPECT_EQ(lista->front().GetGols(), 2);
}

TEST_F(HudFixture, EnterAsTheNameFieldTakesTheFocusStoresNothingAndAnHTypedIsNoScreenshot) {
    ToGameOverWithGoals(1);
    driver.RunUntil([&] { return Tela().GetAtivo(); }, 300, 1.0 / 60, "the count");
    ClickNow("inputNome");
    auto* field = uit::FindWidget("inputNome")->GetComponent<platform::InputField>();
    // Tries nothing typed and then spaces alone. Enter must store nothing, keep the panel open and
    // leave the focus in the field; the text is cleared at the end of each round so the next one
    // starts empty.
    for (const char* blank : {"", "   "}) {
        driver.input().Type(blank);
        driver.input().Tap(platform::Key::Enter);
        driver.Step(2);
        EXPECT_TRUE(uit::VisibleInHierarchy("PanelSalvarPontos")) << "'" << blank << "'";
        EXPECT_FALSE(uit::VisibleInHierarchy("TelaPlacares"));
        EXPECT_TRUE(field->isFocused()) << "still typing";
        field->SetText("");
    }
    EXPECT_FALSE(zalvora::PlacaresManager::GetInstance()->GetPlacaresPorModo(ModoDeJogo::NORMAL).has_value());
    // The developer's screenshot key is a letter here.
    driver.ClearLog();
    // Sends the H key as well as the text, because a real keyboard produces both. The key press
    // must not trigger the shortcut while the field is being typed in.
    driver.input().Tap(platform::Key::H);
    driver.input().Type("Hugo");
    driver.Step(2);
    EXPECT_FALSE(driver.LogContains("screenshot"));
    driver.input().Tap(platform::Key::Enter);
    driver.Step(2);
    const auto lista = zalvora::PlacaresManager::GetInstance()->GetPlacaresPorModo(ModoDeJogo::NORMAL);
    ASSERT_TRUE(lista && lista->size() == 1);
    EXPECT_EQ(lista->front().GetNomeJogador(), "Hugo");
}

// Pushes far more text than fits in one go: of 10000 letters the first 20 stay and the rest are
// dropped.
TEST_F(HudFixture, TheNameFieldTakesTwentyLetters) {
    ToGameOverWithGoals(0);
    ClickNow("inputNome");
    driver.input().Type(std::string(10000, 'a'));
    driver.Step();
    EXPECT_EQ(uit::WidgetText("inputNome"), std::string(20, 'a'));
}

// ---- the revive --------------------------------------------------------------------------------

TEST_F(HudFixture, ASecondOfferInTheSameMatchHasWorkingButtons) {
    PlayReady(ModoDeJogo::NORMAL);
    MissUntilOffer();
    EXPECT_EQ(platform::EventSystem::currentSelectedGameObject(), uit::FindWidget("btSimReviver"));
    ClickNow("btSimReviver");
    driver.Step();
    ASSERT_FALSE(ReviveOffered());
    // Accepting gives all five attempts back, so reaching the second offer takes another full
    // round of misses.
    ASSERT_EQ(Record().GetChances(), 5);
    EXPECT_FALSE(uit::Interactable("btSimReviver"));
    // The proxy offers again once its interval has passed.
    driver.StepSeconds(11);
    MissUntilOffer();
    EXPECT_TRUE(uit::Interactable("btSimReviver"));
    EXPECT_TRUE(uit::Interactable("btNaoReviver"));
    ClickNow("btNaoReviver");
    EXPECT_TRUE(Gm().Acabou());
}

// ---- the goal text and the trophy toasts ---------------------------------------------------------

TEST_F(HudFixture, TheGoalTextSlidesOnEveryGoal) {
    PlayReady(ModoDeJogo::NORMAL);
    Keeper().SetEnabled(false);
    // Two goals, because the second shows that the text starts its slide again after having been
    // hidden.
    for (int i = 0; i < 2; ++i) {
        KickAndJudge(TopCorner(1));
        driver.Step();
        EXPECT_TRUE(uit::VisibleInHierarchy("lbGol")) << "goal " << i;
        EXPECT_EQ(uit::WidgetText("lbGol"), "Goal!!!");
        // Its dark copy reads it over the sky: the same words, beside it, fading with it.
        driver.StepSeconds(1.0);
        EXPECT_TRUE(uit::VisibleInHierarchy("lbGolSombra")) << "goal " << i;
        EXPECT_EQ(uit::WidgetText("lbGolSombra"), "Goal!!!");
        auto* gol = platform::SceneObject::Find("lbGol")->GetComponent<platform::Text>();
        auto* sombra = platform::SceneObject::Find("lbGolSombra")->GetComponent<platform::Text>();
        // (It follows the text's end-of-frame step a frame later: 2 px, a hundredth of alpha.)
        EXPECT_NEAR(sombra->color.a, 0.65f * gol->color.a, 0.02f);
        EXPECT_GT(gol->color.a, 0.5f) << "opaque toward the middle of its slide";
        // The shadow sits 4 units to the right of the text. The tolerance of 2.5 covers the frame
        // of delay and still fails if the two lie exactly on top of each other.
        EXPECT_NEAR(sombra->GetComponent<platform::RectTransform>()->localPosition().x,
                    gol->GetComponent<platform::RectTransform>()->localPosition().x + 4.f, 2.5f);
        driver.StepSeconds(1.7);
        EXPECT_FALSE(uit::VisibleInHierarchy("lbGol")) << "goal " << i;
        EXPECT_FALSE(uit::VisibleInHierarchy("lbGolSombra")) << "goal " << i;
    }
}

// Raises the unlock event directly, three times within one frame. The toasts must appear one after
// the other in that order, and the unknown code must add none.
TEST_F(HudFixture, TrophyToastsQueueAndStayClearOfTheGoalCount) {
    PlayReady(ModoDeJogo::NORMAL);
    auto& conquistas = platform::AchievementsService::Current();
    conquistas.OnUnlocked.Invoke(zalvora::TrofeuManager::GetTrofeu(zalvora::TrofeusEnum::BRONZE)->GetCodigoRedeSocial());
    conquistas.OnUnlocked.Invoke(zalvora::TrofeuManager::GetTrofeu(zalvora::TrofeusEnum::CAI_COCO)->GetCodigoRedeSocial());
    conquistas.OnUnlocked.Invoke("not-a-trophy");
    driver.Step();
    EXPECT_TRUE(uit::VisibleInHierarchy("CaixaTrofeu"));
    EXPECT_EQ(uit::WidgetText("lbTrofeu"), "Trophy\nBronze");
    const auto caixa = platform::UiModule::Get()->ScreenRect(*uit::FindWidget("CaixaTrofeu"));
    const auto gols = platform::GUI::ToScreen(zalvora::GUIRects::GetInstance()->lbGols);
    ASSERT_TRUE(caixa.has_value());
    // Two rectangles overlap when they do so on both axes; touching edges do not count.
    const bool overlaps = caixa->x < gols.xMax() && gols.x < caixa->xMax() && caixa->y < gols.yMax() &&
                          gols.y < caixa->yMax();
    // The goal count's rectangle spans the width; its digits sit in the middle third.
    EXPECT_TRUE(!overlaps || caixa->x > gols.x + gols.width * 2 / 3) << "the toast covers the goal count";
    // Longer than one toast stays up, so the second has replaced the first; after the same wait
    // again the queue is empty and the box is hidden.
    driver.StepSeconds(2.6);
    EXPECT_EQ(uit::WidgetText("lbTrofeu"), "Trophy\nCoconut!");
    driver.StepSeconds(2.6);
    EXPECT_FALSE(uit::VisibleInHierarchy("CaixaTrofeu"));
}

// The captions come from the managers, in the language of the match: the
// game's own texts (the menu buttons, the trophies' names) too.
struct CaptionCase {
    const char* nome;
    zalvora::Idioma idioma;
    const char* pausado;
    const char* menu;
    const char* trofeu;
    const char* dica;  // the name field's placeholder once cleared
};
class CaptionTest : public HudFixture, public ::testing::WithParamInterface<CaptionCase> {};

// Visits the pause menu, a trophy toast and the game over in a single match, comparing their
// captions with the row for the language.
TEST_P(CaptionTest, TheOverlaysCaptionsAreInTheMatchsLanguage) {
    const CaptionCase& c = GetParam();
    // The language is chosen first, then the texts are refreshed from it, and both happen before
    // the match starts so the overlay is built with the right captions.
    zalvora::IdiomaHelper::SetIdioma(c.idioma);
    zalvora::TextosHelper::AtualizarIdioma();
    PlayReady(ModoDeJogo::NORMAL);
    Back();
    EXPECT_EQ(uit::WidgetText("lbPausado"), c.pausado);
    EXPECT_EQ(uit::WidgetText("btVoltarMenuText"), c.menu);
    // Resumes before going on: paused time stands still, and the kicks that follow need it to run.
    Back();
    platform::AchievementsService::Current().OnUnlocked.Invoke(
        zalvora::TrofeuManager::GetTrofeu(zalvora::TrofeusEnum::BRONZE)->GetCodigoRedeSocial());
    driver.Step();
    EXPECT_EQ(uit::WidgetText("lbTrofeu"), c.trofeu);
    MissUntilOffer();
    ClickNow("btNaoReviver");
    driver.RunUntil([&] { return Tela().GetAtivo(); }, 300, 1.0 / 60, "the count");
    EXPECT_EQ(uit::WidgetText("btMenuGameOverText"), c.menu);
    ClickNow("inputNome");
    EXPECT_EQ(uit::WidgetText("inputNome"), "");
    // Once the field is emptied, the hint moves to a separate placeholder widget, so the field's
    // own text and the hint are checked apart.
    EXPECT_EQ(uit::WidgetText("inputNomePlaceholder"), c.dica);
}

INSTANTIATE_TEST_SUITE_P(Overlay, CaptionTest,
                         ::testing::Values(CaptionCase{"German", zalvora::Idioma::ALEMAO, "Spiel Pausiert", "Menü",
                                                       "Trophäe\nBronze", "Ihren Namen ein"},
                                           CaptionCase{"Spanish", zalvora::Idioma::ESPANHOL, "Juego en Pausa", "Menú",
                                                       "Trofeo\nBronce", "Inserta tu nombre"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- screen sizes ------------------------------------------------------------------------------

struct ScreenCase {
    int w, h;
    float peso;
    float escalaGui;
};
class ScreenTest : public HudFixture, public ::testing::WithParamInterface<ScreenCase> {};

// Starts a match at the given size, checks the canvas weight and the GUI scale, then resizes the
// running match and expects the full HD values. That catches a layout computed once at the start
// and never again.
TEST_P(ScreenTest, NarrowScreensWeighTheHeightLessAndAResizeLaysOutAgain) {
    platform::Application::SetScreenSize(GetParam().w, GetParam().h);
    PlayReady(ModoDeJogo::NORMAL);
    EXPECT_FLOAT_EQ(Hud().canvasScaler->matchWidthOrHeight, GetParam().peso);
    EXPECT_NEAR(Hud().guiRects->matrix[1][1], GetParam().escalaGui, 1e-4f);
    // The window is resized to 16:9 full HD: the same values as a start there.
    platform::Application::SetScreenSize(1920, 1080);
    driver.Step(2);
    EXPECT_FLOAT_EQ(Hud().canvasScaler->matchWidthOrHeight, 1.f);
    EXPECT_NEAR(Hud().guiRects->matrix[0][0], 1.35f, 1e-4f);
    EXPECT_NEAR(Hud().guiRects->GetOffset().x, 96.f, 0.01f);
    // Fatal because front() on an empty list is undefined. The check after it is loose: the first
    // thing drawn must lie within 200 pixels of the top edge.
    ASSERT_FALSE(uit::LastGuiDrawList().empty());
    EXPECT_NEAR(uit::LastGuiDrawList().front().rect.y, 0.f, 200.f);
}

// The weight is 0.75 for 1280x960 (4:3) and for the upright 800x1280, and 1 for 1440x960 (3:2) and
// 1920x1080 (16:9), so the change lies between 4:3 and 3:2. The full HD row begins at the size it
// is later resized to, so there the second set of checks must hold without a change of size.
INSTANTIATE_TEST_SUITE_P(Overlay, ScreenTest,
                         ::testing::Values(ScreenCase{1280, 960, 0.75f, 1.25f}, ScreenCase{1920, 1080, 1.f, 1.35f},
                                           ScreenCase{800, 1280, 0.75f, 1.6f}, ScreenCase{1440, 960, 1.f, 1.25f}));

}  // namespace
