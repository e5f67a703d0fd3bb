// One press, one act: a key or button that a screen of the overlay took is
// never a kick, a restart or a replay as well, and a press struck for the
// match does not land on a screen that comes up by itself.
#include "content/match_fixture.h"

#include "game/managers/TelaGameOverManager.h"
#include "platform/core/Time.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiTesting.h"

using namespace testing_support;
using zalvora::ModoDeJogo;
namespace uit = platform::ui_testing;

namespace {

enum class Press { Enter, Space, PadA };

class PressOnce : public MatchFixture {
protected:
    zalvora::HUD& Hud() { return *Gm().hud; }
    void PlayReady(ModoDeJogo modo, Press p) {
        // The keyboard aims as a gamepad does once an aim key was touched.
        if (p == Press::PadA) driver.input().SetJoysticks({"Test Pad"});
        else driver.input().Tap(platform::Key::Left);
        Play(modo);
        driver.RunUntil([&] { return Hud().hudPronto; }, 600, 1.0 / 60, "the overlay ready");
        WaitUntilKickable();
    }
    void KeyDown(Press p) {
        if (p == Press::PadA) driver.input().PadDown(platform::GamepadButton::A);
        else driver.input().KeyDown(p == Press::Enter ? platform::Key::Enter : platform::Key::Space);
    }
    void KeyUp(Press p) {
        if (p == Press::PadA) driver.input().PadUp(platform::GamepadButton::A);
        else driver.input().KeyUp(p == Press::Enter ? platform::Key::Enter : platform::Key::Space);
    }
    void Pause() {
        driver.input().Tap(platform::Key::Escape);
        driver.Step();
        ASSERT_TRUE(Hud().jogoEmPausa);
        driver.StepSeconds(0.5);  // the player looks at the menu
    }
    void FocusOn(const char* widget) {
        platform::EventSystem::SetSelectedGameObject(uit::FindWidget(widget));
        driver.StepSeconds(0.5);
    }
    bool Focused(const char* widget) {
        return platform::EventSystem::currentSelectedGameObject() == uit::FindWidget(widget);
    }
};

// ---- screens that act on the press ------------------------------------------------------

enum class Screen { Continue, Restart, Watch };
struct ScreenCase {
    const char* label;
    Screen screen;
    ModoDeJogo modo;
    Press press;
};
class ScreenPress : public PressOnce, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenPress, ThePressTheScreenTookIsNeverAKick) {
    const ScreenCase& c = GetParam();
    PlayReady(c.modo, c.press);
    const platform::Ref<zalvora::GameManager> match(&Gm());
    switch (c.screen) {
        case Screen::Continue: Pause(); break;
        case Screen::Restart:
            Pause();
            FocusOn("btRecomecar");
            break;
        case Screen::Watch:
            Keeper().SetEnabled(false);
            while (!ReviveOffered()) KickAndJudge(Wide(1));
            driver.StepSeconds(0.5);
            ASSERT_TRUE(Focused("btSimReviver"));
            break;
    }
    // Held for a second, as a thumb resting on the key does: the screen
    // acts at once, the match never sees the press.
    KeyDown(c.press);
    bool kicked = false;
    for (int i = 0; i < 90; ++i) {
        driver.Step();
        // While the restart fades out, a kick by the pointer is refused too.
        if (c.screen == Screen::Restart && i == 10) {
            ASSERT_TRUE(match && match->hud->saindo);
            driver.input().PointerDown(content::Bot::ToScreen(Ball().transform().position()));
        }
        if (c.screen == Screen::Restart && i == 11) driver.input().PointerUp(content::Bot::ToScreen(TopCorner(1)));
        zalvora::GameManager* gm = zalvora::GameManager::GetInstance();
        if (gm && gm->bola && gm->bola->Chutou()) kicked = true;
    }
    EXPECT_FALSE(kicked);
    switch (c.screen) {
        case Screen::Continue:
            EXPECT_FALSE(Hud().jogoEmPausa);
            EXPECT_EQ(platform::Time::timeScale(), 1.f);
            if (c.modo == ModoDeJogo::POR_TEMPO) {
                EXPECT_TRUE(zalvora::GameManager::primeiroChute) << "the clock waits for a real kick";
                EXPECT_EQ(Gm().GetTempoRestante(), 90);
            }
            break;
        case Screen::Restart:
            // Faded out and reloaded with nothing scored on the way.
            EXPECT_FALSE(match.Get()) << "the match was left";
            ASSERT_NE(zalvora::GameManager::GetInstance(), nullptr);
            EXPECT_EQ(Record().GetGols(), 0);
            break;
        case Screen::Watch:
            EXPECT_FALSE(ReviveOffered());
            EXPECT_EQ(Record().GetChances(), 5);
            break;
    }
    KeyUp(c.press);
    driver.Step();
    // The next press is the match's again (the keyboard aims anew after
    // the pointer's misses).
    WaitUntilKickable();
    if (c.press != Press::PadA) driver.input().Tap(platform::Key::Left);
    driver.Step();
    KeyDown(c.press);
    driver.Step();
    KeyUp(c.press);
    driver.Step();
    EXPECT_TRUE(Ball().Chutou()) << "a new press kicks";
}

INSTANTIATE_TEST_SUITE_P(
    Overlay, ScreenPress,
    ::testing::Values(ScreenCase{"ContinueEnterNormal", Screen::Continue, ModoDeJogo::NORMAL, Press::Enter},
                      ScreenCase{"ContinueSpaceTimeTrial", Screen::Continue, ModoDeJogo::POR_TEMPO, Press::Space},
                      ScreenCase{"ContinuePadATimeTrial", Screen::Continue, ModoDeJogo::POR_TEMPO, Press::PadA},
                      ScreenCase{"RestartEnterTimeTrial", Screen::Restart, ModoDeJogo::POR_TEMPO, Press::Enter},
                      ScreenCase{"RestartPadANormal", Screen::Restart, ModoDeJogo::NORMAL, Press::PadA},
                      ScreenCase{"WatchSpace", Screen::Watch, ModoDeJogo::NORMAL, Press::Space},
                      ScreenCase{"WatchPadA", Screen::Watch, ModoDeJogo::NORMAL, Press::PadA}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- screens that come up by themselves ---------------------------------------------------

struct WhistleCase {
    const char* label;
    Press press;
    bool held;  // held from before the whistle, else struck as the focus arrives
};
class AfterTheWhistle : public PressOnce, public ::testing::WithParamInterface<WhistleCase> {};

TEST_P(AfterTheWhistle, TheKickKeyDoesNotReplayBeforeTheResultCanBeSaved) {
    const WhistleCase& c = GetParam();
    PlayReady(ModoDeJogo::POR_TEMPO, c.press);
    Keeper().SetEnabled(false);
    KickAndJudge(TopCorner(1));  // starts the clock, one goal to keep
    WaitUntilKickable();
    Gm().tmpRestante = 0.05f;
    const platform::Ref<zalvora::GameManager> match(&Gm());
    if (c.held) KeyDown(c.press);
    driver.RunUntil([&] { return Focused("btJogarDeNovo"); }, 300, 1.0 / 60, "the game over's focus");
    if (!c.held) KeyDown(c.press);
    // The thumb keeps kicking for a fifth of a second, within a reaction time.
    for (int i = 0; i < 6; ++i) {
        driver.Step();
        KeyUp(c.press);
        driver.Step();
        KeyDown(c.press);
    }
    KeyUp(c.press);
    driver.StepSeconds(0.5);
    ASSERT_TRUE(match.Get()) << "a new match started before the result could be saved";
    EXPECT_FALSE(Hud().saindo);
    EXPECT_TRUE(Focused("btJogarDeNovo"));
    // A press once the screen has been seen is the player's choice.
    KeyDown(c.press);
    driver.Step();
    KeyUp(c.press);
    driver.Step();
    EXPECT_TRUE(Hud().saindo);
}

INSTANTIATE_TEST_SUITE_P(Overlay, AfterTheWhistle,
                         ::testing::Values(WhistleCase{"SpaceHeld", Press::Space, true},
                                           WhistleCase{"SpaceStruck", Press::Space, false},
                                           WhistleCase{"PadAStruck", Press::PadA, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PressOnce, AStickHeldToAimDoesNotWalkTheFocusOffTheGameOver) {
    PlayReady(ModoDeJogo::POR_TEMPO, Press::PadA);
    Keeper().SetEnabled(false);
    KickAndJudge(TopCorner(1));
    WaitUntilKickable();
    Gm().tmpRestante = 0.05f;
    driver.input().PadAxis(0, 1.f);  // aiming right as the whistle goes
    driver.RunUntil([&] { return Focused("btJogarDeNovo"); }, 300, 1.0 / 60, "the game over's focus");
    driver.StepSeconds(1.0);
    EXPECT_TRUE(Focused("btJogarDeNovo"));
    driver.input().PadAxis(0, 0.f);
    driver.Step();
    driver.input().PadAxis(0, 1.f);
    driver.Step();
    EXPECT_FALSE(Focused("btJogarDeNovo")) << "a new push moves it";
}

}  // namespace
