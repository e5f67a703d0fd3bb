// The front end through input: the splash on a phone and on a TV box, the
// menu's guards and back key, the settings, and the pages by each device.
#include "frontend_fixture.h"

#include "content/MatchTuning.h"
#include "game/GameInfo.h"
#include "game/Opcoes.h"
#include "game/PlayerInfo.h"
#include "game/Splash.h"
#include "game/helpers/IdiomaHelper.h"
#include "game/managers/GameManager.h"
#include "game/managers/MenuManager.h"
#include "game/managers/OptionsManager.h"
#include "game/interface/GUIRects.h"
#include "platform/core/Application.h"
#include "platform/store/KeyValueStore.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Toggle.h"

#include <cmath>

using namespace testing_support;
using zalvora::GameManager;
using zalvora::MenuManager;
using zalvora::ModoDeJogo;

namespace {

// The widget is looked up again at each call and not checked for null, so call this only while the
// splash is loaded.
platform::Image& Mask() {
    return *platform::ui_testing::FindWidget("MascaraLoading")->GetComponent<platform::Image>();
}

// Frames until the menu-and-match scene is the active one.
int FramesToMenu(HeadlessDriver& d, int limit) {
    // It steps before it looks, so the result is the number of frames run, at least 1. The -1 for
    // a missed limit fails the callers' lower bounds.
    for (int n = 1; n <= limit; ++n) {
        d.Step();
        if (d.engine().activeScene().index == content::kMatchScene) return n;
    }
    return -1;
}

TEST_F(FrontEndFixture, OnAPhoneTheMenuLoadsAboutSixPointTwoSecondsAfterStart) {
    driver.LoadScene(content::kSplashScene);  // frame 1
    int frames = 1;
    // The countdown starts after 0.2 s, already one delta below full.
    while (Mask().fillAmount >= 1.f && frames < 30) {
        driver.Step();
        ++frames;
    }
    // The tolerance of 0.04 s is 2.4 frames around the twelfth, so the mask may start to shrink on
    // frames 10 to 14.
    EXPECT_NEAR(frames / 60.0, 0.2, 0.04);
    EXPECT_GT(Mask().fillAmount, 0.99f);
    EXPECT_FALSE(Shown("MsgPressSelect"));
    frames += FramesToMenu(driver, 600);
    // At 60 frames a second the window runs from frame 369 to frame 387, counted from the load and
    // not from the start of the countdown.
    EXPECT_GE(frames / 60.0, 6.15);
    EXPECT_LE(frames / 60.0, 6.45);
    driver.Step();
    EXPECT_TRUE(Shown("btJogar"));
}

TEST_F(FrontEndFixture, TheLoadingMaskEmptiesAndTheRevivesVideoIsAskedFor) {
    driver.LoadScene(content::kSplashScene);
    driver.StepSeconds(0.3);
    EXPECT_TRUE(driver.LogContains("Criado proxy da classe AnunciosHelper"));
    // This is 4.5 s after the load, well before the scene changes at about 6.2 s, so the mask
    // still exists and must already be empty.
    driver.StepSeconds(4.2);
    EXPECT_LE(Mask().fillAmount, 0.f);
}

TEST_F(FrontEndFixture, WithoutAnAdvertisingFacadeTheSplashStillGoesOn) {
    driver.LoadScene(content::kSplashScene);
    // The object goes after the splash's first frame, so the splash has to cope with losing it
    // midway and still reach the menu.
    platform::SceneObject::Destroy(*platform::SceneObject::Find("AnunciosHelper"));
    EXPECT_GT(FramesToMenu(driver, 600), 0);
}

TEST_F(FrontEndFixture, OnATvNothingLoadsUntilSelectAndTheSecondPressDoesNothing) {
    ActAsTv();
    driver.LoadScene(content::kSplashScene);
    // Twelve seconds is nearly twice what a phone takes to leave the splash, so a load that did
    // not wait for select would show here.
    driver.StepSeconds(12);
    EXPECT_EQ(Scene(), content::kSplashScene);
    ASSERT_TRUE(Shown("MsgPressSelect"));
    EXPECT_EQ(TextOf("MsgPressSelect"), "Press select to continue");
    // It blinks: invisible at even seconds, opaque at odd ones.
    auto alpha = [] { return platform::ui_testing::FindWidget("MsgPressSelect")->GetComponent<platform::Text>()->color.a; };
    // A frame lasts about 0.0167 s, less than the 0.02 s window, so one frame in each two-second
    // cycle falls inside it. The limit of 200 frames, about 3.3 s, covers more than a full cycle.
    driver.RunUntil([] { return std::fmod(platform::Time::time(), 2.0) < 0.02; }, 200);
    EXPECT_LT(alpha(), 0.05f);
    driver.StepSeconds(1.0);
    EXPECT_GT(alpha(), 0.95f);

    driver.input().Tap(platform::Key::Enter);
    driver.Step();
    driver.StepSeconds(0.5);
    driver.input().Tap(platform::Key::Enter);  // during the fade: ignored
    const int frames = FramesToMenu(driver, 300);
    ASSERT_GT(frames, 0);
    // The 31 frames are the one after the first press and the 30 of the half second. If the second
    // press restarted the fade, the total would be about 1.5 s and break the limit.
    EXPECT_LE((frames + 31) / 60.0, 1.2) << "one fade of about a second";
}

TEST_F(FrontEndFixture, OnATvSelectDuringLoadingFadesAtOnce) {
    ActAsTv();
    UseDevice(Device::Gamepad);
    driver.LoadScene(content::kSplashScene);
    driver.StepSeconds(1);
    driver.input().PadTap(platform::GamepadButton::A);
    // On a TV nothing loads without select, so a press lost during loading would give -1 here, and
    // one held back until loading ended would take too long.
    const int frames = FramesToMenu(driver, 600);
    ASSERT_GT(frames, 0);
    EXPECT_LT(frames / 60.0, 1.2);
}

TEST_F(FrontEndFixture, TwoModePressesDuringTheFadeStartOneMatch) {
    LaunchToMenu();
    Use("btJogar");
    ASSERT_TRUE(Shown("btModoNormal"));
    // Click is used directly because Use would run two frames after each press and check that the
    // button is still shown. Here the presses come one frame apart, the last of them on another
    // mode, and the first must win.
    platform::ui_testing::Click("btModoNormal");
    driver.Step();
    platform::ui_testing::Click("btModoNormal");
    driver.Step();
    platform::ui_testing::Click("btModoTempo");
    driver.Step();
    EXPECT_EQ(GameManager::GetModoDeJogo(), ModoDeJogo::NORMAL);
    EXPECT_TRUE(MenuManager::GetInstance()->IniciandoPartida());
    driver.RunUntil([] { return GameManager::GetJogando(); }, 900, 1.0 / 60, "the intro's end");
    driver.Step(2);
    EXPECT_EQ(MenuManager::GetInstance(), nullptr) << "the menu leaves once the intro is over";
    // The mode alone would not reveal a second start of the same mode; a second start of the
    // intro's music would.
    EXPECT_EQ(audio->Starts("trilha"), 1) << "one intro";
    EXPECT_FALSE(Shown("btJogar"));
}

TEST_F(FrontEndFixture, AfterAReplayTheMainPanelIsHiddenFromTheFirstFrame) {
    content::PlayDirectly(driver.engine(), ModoDeJogo::POR_TEMPO);
    driver.Step();
    // A single frame has run, so a menu that showed briefly before hiding would be caught.
    EXPECT_FALSE(Shown("PanelMenuPrincipal"));
    EXPECT_FALSE(Shown("btJogar"));
}

TEST_F(FrontEndFixture, QuitPressedTwiceQuitsOnceTwoFramesAfterTheFirstPress) {
    LaunchToMenu();
    platform::ui_testing::Click("btSair");
    driver.Step();  // the press: quitting begins
    EXPECT_TRUE(MenuManager::EstaSaindo());
    EXPECT_FALSE(platform::Application::quitRequested());
    // Quitting is already under way at this press. If the press started the wait again, the
    // request would not be there at the end of this frame.
    platform::ui_testing::Click("btSair");
    driver.Step();
    EXPECT_TRUE(platform::Application::quitRequested()) << "at the end of the second frame";
}

// Every page by each device: in by its button, out by its back button or the back key.
class EveryDevice : public FrontEndFixture, public ::testing::WithParamInterface<Device> {};

TEST_P(EveryDevice, EveryPageOpensAndLeaves) {
    UseDevice(GetParam());
    LaunchToMenu();
    // The back button is used only by the mouse; the keyboard and the gamepad leave with their
    // back key, so each page is tested both ways. The main menu has to be hidden while a page is
    // open and return afterwards.
    struct PageCase {
        const char* openedBy;
        const char* page;
        const char* back;
    };
    for (const PageCase& c : {PageCase{"btJogar", "PanelSelecaoModo", "btVoltarPMJ"},
                              PageCase{"btInstrucoes", "PanelInstrucoes", "btVoltarPnInstrucoes"},
                              PageCase{"btConfiguracoes", "PanelOpcoes", "btVoltarOpcoes"}}) {
        SCOPED_TRACE(c.page);
        Use(c.openedBy);
        EXPECT_TRUE(Shown(c.page));
        EXPECT_FALSE(Shown("btJogar"));
        Leave(c.back);
        EXPECT_FALSE(Shown(c.page));
        EXPECT_TRUE(Shown("btJogar"));
    }
}

TEST_P(EveryDevice, BackFromTheCreditsReturnsToTheSettingsThenSavesAndCloses) {
    UseDevice(GetParam());
    LaunchToMenu();
    Use("btConfiguracoes");
    Use("btCreditos");
    EXPECT_TRUE(Shown("PanelCreditos"));
    EXPECT_FALSE(Shown("PanelOpcoes"));
    EXPECT_NE(TextOf("lbDesenvolvidoPor").find("Developed by\n"), std::string::npos);
    EXPECT_EQ(TextOf("lbVersao"), std::string("v").append(platform::Application::version()));
    // The same back button serves both levels: from the credits it returns to the settings, and
    // from the settings it closes them.
    Leave("btVoltarOpcoes");
    EXPECT_TRUE(Shown("PanelOpcoes"));
    EXPECT_FALSE(Shown("PanelCreditos"));
    // Returning from the credits must not save yet. This check relies on the store having no such
    // key when the test starts.
    EXPECT_FALSE(platform::Store::HasKey("pij"));
    Leave("btVoltarOpcoes");
    EXPECT_FALSE(Shown("PanelOpcoesGeral"));
    EXPECT_TRUE(Shown("btJogar"));
    EXPECT_TRUE(platform::Store::HasKey("pij")) << "the options are saved when the settings close";
}

TEST_P(EveryDevice, ChangingTheLanguageRenamesThePageAtOnceAndTheMenuOnClosing) {
    UseDevice(GetParam());
    LaunchToMenu();
    Use("btConfiguracoes");
    EXPECT_EQ(TextOf("lbIdioma"), "English");
    Use("btIdiomaDir");
    EXPECT_EQ(TextOf("lbIdioma"), "Português");
    EXPECT_EQ(TextOf("lbCabecalho"), "Configurações");
    EXPECT_EQ(TextOf("btJogar"), "Play") << "the menu follows when the settings close";
    Leave("btVoltarOpcoes");
    EXPECT_EQ(TextOf("btJogar"), "Jogar");
    EXPECT_EQ(TextOf("btConfiguracoes"), "Configurações");
    // The fallback of -1 tells a language that was never stored from a stored 0, which is English.
    EXPECT_EQ(platform::Store::GetInt("Idioma", -1), 1);
}

INSTANTIATE_TEST_SUITE_P(Devices, EveryDevice, ::testing::Values(Device::Mouse, Device::Keyboard, Device::Gamepad),
                         [](const auto& info) { return std::string(ToString(info.param)); });

TEST_F(FrontEndFixture, LanguagesWrapBothWays) {
    LaunchToMenu();
    Use("btConfiguracoes");
    // English is index 0, so a step back wraps to the last language and the step on below returns
    // to 0.
    Use("btIdiomaEsq");
    EXPECT_EQ(TextOf("lbIdioma"), "Italiano") << "back from English";
    EXPECT_EQ(TextOf("lbCabecalho"), "Opzioni");
    Use("btIdiomaDir");
    EXPECT_EQ(TextOf("lbIdioma"), "English") << "on from Italian";
    const int clicks = audio->Starts("clique");
    // This call with 0 leaves English in force. The clicks are counted just before it, so only a
    // sound made by this call could change the number.
    zalvora::OptionsManager::GetInstance()->AlternarIdioma(0);
    EXPECT_EQ(audio->Starts("clique"), clicks) << "re-applying makes no click";
    EXPECT_EQ(platform::Store::GetInt("Idioma", -1), 0);
}

TEST_F(FrontEndFixture, AudioOffSilencesAtOnceAndIsStoredWhenTheSettingsClose) {
    LaunchToMenu();
    Use("btConfiguracoes");
    Use("audioToggle");
    EXPECT_FALSE(zalvora::Opcoes::GetInstance()->GetAudio());
    Use("btAjusteMenos");  // any sound now is silent
    // With audio off the click is still started, only at zero volume, so a start must be found
    // before its volume is read.
    ASSERT_NE(audio->LastStart("clique"), nullptr);
    EXPECT_FLOAT_EQ(audio->LastStart("clique")->audibleVolume(), 0.f);
    Use("btVoltarOpcoes");
    EXPECT_NE(platform::Store::GetString("pij").find("\"a\":false"), std::string::npos);
}

TEST_F(FrontEndFixture, BatterySavingShowsTheStoredChoiceAndSetsTheFrameRate) {
    LaunchToMenu();
    Use("btConfiguracoes");
    auto* toggle = platform::ui_testing::FindWidget("economicoToggle")->GetComponent<platform::Toggle>();
    EXPECT_FALSE(toggle->isOn());
    Use("economicoToggle");
    EXPECT_TRUE(zalvora::Opcoes::GetInstance()->GetModoEconomico());
    // The frame rate drops as soon as the box is ticked, while the store is checked only after the
    // settings close.
    EXPECT_EQ(platform::Application::targetFrameRate(), 30);
    Use("btVoltarOpcoes");
    EXPECT_NE(platform::Store::GetString("pij").find("\"me\":true"), std::string::npos);
    // The next scene load shows the stored choice.
    content::PlayDirectly(driver.engine(), ModoDeJogo::NORMAL);
    driver.Step();
    // With the playing flag cleared, the reload comes up on the menu and not in a match, so the
    // settings button can be used.
    zalvora::GameManager::SetJogando(false);
    driver.engine().LoadScene(content::kMatchScene);
    driver.Step(2);
    Use("btConfiguracoes");
    // The toggle is looked up again because the pointer taken earlier belonged to a scene that has
    // since been replaced.
    EXPECT_TRUE(platform::ui_testing::FindWidget("economicoToggle")->GetComponent<platform::Toggle>()->isOn());
}

TEST_F(FrontEndFixture, ScreenFitStepsByFivePercentWithinItsRangeAndScalesTheMenu) {
    LaunchToMenu();
    Use("btConfiguracoes");
    EXPECT_EQ(TextOf("lbValorAjusteTela"), "100 %");
    const float before = platform::UiModule::Get()->ScreenRect(*platform::ui_testing::FindWidget("btVoltarOpcoes"))->width;
    const float overlayScale = zalvora::GUIRects::GetInstance()->matrix[0][0];
    Use("btAjusteMais");
    EXPECT_EQ(TextOf("lbValorAjusteTela"), "100 %") << "100 % is the top";
    // Four steps of 5 % lead from 100 % to 80 %. The two extra presses must change nothing, where
    // an unbounded value would reach 70 %.
    for (int i = 0; i < 6; ++i) Use("btAjusteMenos");
    EXPECT_EQ(TextOf("lbValorAjusteTela"), "80 %") << "80 % is the bottom";
    // The fit is stored while the settings are still open, unlike the audio and battery choices,
    // which are checked after closing.
    EXPECT_FLOAT_EQ(platform::Store::GetFloat("ajusteTela"), 0.8f);
    driver.Step();
    const float after = platform::UiModule::Get()->ScreenRect(*platform::ui_testing::FindWidget("btVoltarOpcoes"))->width;
    EXPECT_NEAR(after / before, 0.8f, 0.01f);
    EXPECT_NEAR(zalvora::GUIRects::GetInstance()->matrix[0][0] / overlayScale, 0.8f, 1e-4f)
        << "the overlay's drawing area shrinks at once too";
    // One step up gives 85 % at once, so the presses made at the bottom were not counted below the
    // limit.
    Use("btAjusteMais");
    EXPECT_EQ(TextOf("lbValorAjusteTela"), "85 %");
}

}  // namespace

namespace {

TEST_F(FrontEndFixture, OnATvThePauseButtonIsHiddenFromTheMenusFirstFrame) {
    ActAsTv();
    driver.LoadScene(content::kSplashScene);
    driver.StepSeconds(0.5);
    driver.input().Tap(platform::Key::Enter);
    ASSERT_TRUE(driver.RunUntil([&] { return Scene() == content::kMatchScene; }, 200));
    // The button's own flag is checked, because Shown would also be false if only a parent were
    // hidden.
    EXPECT_FALSE(platform::ui_testing::FindWidget("btPause")->activeSelf());
    Use("btJogar");
    Use("btModoNormal");
    driver.RunUntil([] { return GameManager::GetJogando(); }, 900);
    driver.StepSeconds(2);
    EXPECT_FALSE(Shown("btPause")) << "nor during play";
}

// A controller plugged in or out in the middle counts from the next page opened.
TEST_F(FrontEndFixture, PluggingAControllerInOrOutSwitchesTheFocusRules) {
    LaunchToMenu();
    Use("btInstrucoes");
    EXPECT_NE(Focused(), platform::ui_testing::FindWidget("btVoltarPnInstrucoes")) << "no focus moved for a mouse player";
    Use("btVoltarPnInstrucoes");
    // Only the engine learns of the controller; the fixture's device stays the mouse, so Use keeps
    // clicking. The focus found below therefore comes from the page opening and not from the test
    // walking it there.
    driver.input().SetJoysticks({"Virtual Controller"});
    driver.Step();
    Use("btJogar");
    EXPECT_EQ(Focused(), platform::ui_testing::FindWidget("btModoNormal"));
    Use("btVoltarPMJ");
    EXPECT_EQ(Focused(), platform::ui_testing::FindWidget("btJogar")) << "the main panel focuses Play";
    // After unplugging, the next page opened must follow the mouse player's rule again and leave
    // its language arrow without focus.
    driver.input().SetJoysticks({});
    driver.Step();
    Use("btConfiguracoes");
    EXPECT_NE(Focused(), platform::ui_testing::FindWidget("btIdiomaEsq"));
}

}  // namespace
