// A screen brought up for a player of the keys (a controller, a TV remote,
// the keyboard that just pressed the key that opened it) shows its focused
// widget from its first usable frame, so the confirm button acts at once;
// a mouse player gets no focus he did not ask for. A press begun before the
// screen came up never acts on it.
#include "frontend_fixture.h"

#include "game/HUD.h"
#include "game/managers/GameManager.h"

using namespace testing_support;
namespace uit = platform::ui_testing;

namespace {

enum class Screen { MenuAtStart, Pause };
enum class Player { Mouse, Keyboard, Gamepad, Tv };

struct FirstFocusCase {
    const char* label;
    Screen screen;
    Player player;
    const char* focused;  // "none": no focus
    bool confirms;        // the confirm button acts on it
};

class FirstFocus : public FrontEndFixture, public ::testing::WithParamInterface<FirstFocusCase> {
protected:
    void Become(Player p) {
        // The TV box's remote is its keys (arrows, Enter, Escape).
        if (p == Player::Tv) ActAsTv();
        UseDevice(p == Player::Mouse ? Device::Mouse : p == Player::Gamepad ? Device::Gamepad : Device::Keyboard);
    }
    void ToTheMenu(Player p) {
        if (p != Player::Tv) {
            driver.LoadScene(content::kSplashScene);
            driver.RunUntil([&] { return Scene() == content::kMatchScene && Shown("btJogar"); }, 900, 1.0 / 60,
                            "the menu");
            return;
        }
        driver.LoadScene(content::kSplashScene);
        driver.StepSeconds(0.5);
        driver.input().Tap(platform::Key::Enter);  // select, on the splash
        driver.RunUntil([&] { return Scene() == content::kMatchScene && Shown("btJogar"); }, 900, 1.0 / 60,
                        "the menu");
    }
    zalvora::HUD& Hud() { return *zalvora::GameManager::GetInstance()->hud; }
    void ToThePause(Player p) {
        content::PlayDirectly(driver.engine(), zalvora::ModoDeJogo::NORMAL);
        driver.Step();
        driver.RunUntil([&] { return Hud().hudPronto; }, 600, 1.0 / 60, "the overlay ready");
        driver.StepSeconds(4);  // the ball ready to be kicked
        if (p == Player::Mouse) {
            ASSERT_TRUE(uit::Click("btPause"));
            driver.Step();
        } else if (p == Player::Gamepad) {
            driver.input().PadDown(platform::GamepadButton::B);
            driver.Step();
            driver.input().PadUp(platform::GamepadButton::B);
        } else {
            driver.input().Tap(platform::Key::Escape);
            driver.Step();
        }
        ASSERT_TRUE(Hud().jogoEmPausa);
    }
    static std::string FocusedName() {
        platform::SceneObject* f = Focused();
        return f && platform::UiModule::Get()->Visible(*f) ? f->name() : "none";
    }
};

TEST_P(FirstFocus, TheFocusShowsFromTheFirstFrameAndConfirmActs) {
    const FirstFocusCase& c = GetParam();
    Become(c.player);
    if (c.screen == Screen::MenuAtStart) ToTheMenu(c.player);
    else ToThePause(c.player);
    if (HasFatalFailure()) return;
    EXPECT_EQ(FocusedName(), c.focused) << "in the first frame the screen is usable";
    if (!c.confirms) return;
    driver.StepSeconds(0.5);  // the player reads the screen
    Do(Press::Confirm);
    if (c.screen == Screen::MenuAtStart) {
        EXPECT_TRUE(Shown("btModoNormal")) << "Play opened the mode choice";
        EXPECT_EQ(FocusedName(), "btModoNormal");
    } else {
        EXPECT_FALSE(Hud().jogoEmPausa) << "Continue resumed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    ScreensByPlayer, FirstFocus,
    ::testing::Values(
        // Nothing says yet that a key player is there: the first arrow
        // brings the focus to Play.
        FirstFocusCase{"MenuMouse", Screen::MenuAtStart, Player::Mouse, "none", false},
        FirstFocusCase{"MenuKeyboard", Screen::MenuAtStart, Player::Keyboard, "none", false},
        FirstFocusCase{"MenuGamepad", Screen::MenuAtStart, Player::Gamepad, "btJogar", true},
        FirstFocusCase{"MenuTv", Screen::MenuAtStart, Player::Tv, "btJogar", true},
        // The button clicked keeps the focus, as any clicked widget does.
        FirstFocusCase{"PauseMouse", Screen::Pause, Player::Mouse, "btPause", false},
        FirstFocusCase{"PauseKeyboard", Screen::Pause, Player::Keyboard, "btRetomarJogo", true},
        FirstFocusCase{"PauseGamepad", Screen::Pause, Player::Gamepad, "btRetomarJogo", true},
        FirstFocusCase{"PauseTv", Screen::Pause, Player::Tv, "btRetomarJogo", true}),
    [](const auto& info) { return std::string(info.param.label); });

// The select that left the splash, held on into the menu, is not a choice
// made there: Play has the focus and waits for a new press.
TEST_F(FrontEndFixture, OnATvTheSelectHeldFromTheSplashDoesNotPressPlay) {
    ActAsTv();
    driver.LoadScene(content::kSplashScene);
    driver.StepSeconds(0.5);
    driver.input().KeyDown(platform::Key::Enter);
    ASSERT_TRUE(driver.RunUntil([&] { return Scene() == content::kMatchScene && Shown("btJogar"); }, 900));
    driver.StepSeconds(1);
    driver.input().KeyUp(platform::Key::Enter);
    driver.Step();
    EXPECT_EQ(Focused(), uit::FindWidget("btJogar"));
    EXPECT_FALSE(Shown("btModoNormal"));
}

// On the pause menu the keys stay on its three buttons (the pause button
// behind its veil is the pointer's, and out of its reach too), and a step
// and its opposite cancel out.
TEST_F(FrontEndFixture, ThePauseMenusArrowsGoDownAndBackUpToContinue) {
    UseDevice(Device::Keyboard);
    content::PlayDirectly(driver.engine(), zalvora::ModoDeJogo::NORMAL);
    driver.Step();
    zalvora::HUD& hud = *zalvora::GameManager::GetInstance()->hud;
    driver.RunUntil([&] { return hud.hudPronto; }, 600, 1.0 / 60, "the overlay ready");
    driver.StepSeconds(4);
    platform::Ref<platform::SceneObject> btPause(uit::FindWidget("btPause"));
    // A mouse pause leaves no focus: the first arrow brings it to Continue.
    ASSERT_TRUE(uit::Click("btPause"));
    driver.Step(2);
    ASSERT_TRUE(hud.jogoEmPausa);
    ASSERT_TRUE(Shown("btPause")) << "the pause button shows its resume sign behind the menu";
    const struct {
        Press press;
        const char* to;
    } steps[] = {{Press::Down, "btRetomarJogo"}, {Press::Down, "btRecomecar"}, {Press::Up, "btRetomarJogo"},
                 {Press::Up, "btRetomarJogo"},   {Press::Down, "btRecomecar"}, {Press::Down, "btVoltarMenu"},
                 {Press::Up, "btRecomecar"},     {Press::Up, "btRetomarJogo"}};
    for (const auto& s : steps) {
        Do(s.press);
        platform::SceneObject* f = Focused();
        EXPECT_EQ(f ? f->name() : "none", s.to);
    }
}

}  // namespace
