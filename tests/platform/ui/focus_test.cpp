// Selection focus: navigation by direction, skipping hidden and
// non-interactable widgets, repeat delay, submit.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"

using namespace platform;
using namespace platform::ui_factory;
namespace uit = platform::ui_testing;
using ui_test::UiTest;

namespace {

class FocusTest : public UiTest {
protected:
    // Most cases give the focus from the test, as code does; the wait
    // before such a focus takes a submit has cases of its own.
    FocusTest() { ui().submitSettle = 0; }
    // A row of buttons b0..b(n-1), 200 apart, and one below the first.
    void MakeRow(int n) {
        for (int i = 0; i < n; ++i) {
            std::string name = "b";  // not "b" + temporary: a false -Wrestrict in GCC 12 at -O3
            name += std::to_string(i);
            auto& b = MakeButton(name, *canvas, "B", {{0.5f, 0.5f}, {-500.f + 200.f * i, 100}, {150, 60}});
            b.GetComponent<Button>()->onClick.AddListener([this, i] { clicked.push_back(i); });
        }
        MakeButton("below", *canvas, "Below", {{0.5f, 0.5f}, {-500, -150}, {150, 60}});
        driver.Step();
    }
    std::string Selected() {
        SceneObject* o = EventSystem::currentSelectedGameObject();
        return o ? o->name() : "";
    }
    void Tap(Key k) {
        driver.input().Tap(k);
        driver.Step();
    }
    std::vector<int> clicked;
};

}  // namespace

TEST_F(FocusTest, ArrowsMoveToTheNearestSelectableSkippingHiddenAndDisabled) {
    MakeRow(4);
    uit::FindWidget("b1")->SetActive(false);
    uit::FindWidget("b2")->GetComponent<Button>()->interactable = false;
    EventSystem::SetSelectedGameObject(uit::FindWidget("b0"));
    EXPECT_EQ(Selected(), "b0");
    Tap(Key::Right);
    EXPECT_EQ(Selected(), "b3");
    Tap(Key::Right);  // nothing further right: stays
    EXPECT_EQ(Selected(), "b3");
    Tap(Key::Left);
    EXPECT_EQ(Selected(), "b0");
    Tap(Key::Down);
    EXPECT_EQ(Selected(), "below");
    Tap(Key::Up);
    EXPECT_EQ(Selected(), "b0");

    // A faded-out group hides its widgets from navigation too.
    uit::FindWidget("b1")->SetActive(true);
    uit::FindWidget("b1")->AddComponent<CanvasGroup>().alpha = 0;
    Tap(Key::Right);
    EXPECT_EQ(Selected(), "b3");

    // No focus yet (a mouse player reaching for the keys): the first arrow
    // focuses the top-left widget that can take it, whatever its direction.
    EventSystem::SetSelectedGameObject(nullptr);
    Tap(Key::Left);
    EXPECT_EQ(Selected(), "b0");
    EventSystem::SetSelectedGameObject(nullptr);
    uit::FindWidget("b0")->GetComponent<Button>()->interactable = false;
    Tap(Key::Down);
    EXPECT_EQ(Selected(), "b3");
}

TEST_F(FocusTest, HeldAxisRepeatsAfterADelay) {
    MakeRow(8);
    EventSystem::SetSelectedGameObject(uit::FindWidget("b0"));
    driver.input().PadAxis(0, 1.f);  // stick held right
    driver.Step();
    EXPECT_EQ(Selected(), "b1");  // at once
    driver.StepSeconds(0.4);
    EXPECT_EQ(Selected(), "b1");  // still within the delay
    driver.StepSeconds(0.15);
    EXPECT_EQ(Selected(), "b2");  // the delay (0.5 s) has passed
    driver.StepSeconds(0.21);
    EXPECT_EQ(Selected(), "b4");  // then every 0.1 s
    driver.input().PadAxis(0, 0.f);
    driver.StepSeconds(0.5);
    EXPECT_EQ(Selected(), "b4");
    // The "Vertical" axis, up is positive.
    EventSystem::SetSelectedGameObject(uit::FindWidget("below"));
    driver.input().PadAxis(1, 1.f);
    driver.Step();
    EXPECT_EQ(Selected(), "b0");
}

TEST_F(FocusTest, SubmitClicksTheSelectedButtonOrFlipsTheSelectedToggle) {
    MakeRow(2);
    auto& t = MakeToggle("eco", *canvas, "Eco", {{0.5f, 0.5f}, {300, -150}, {40, 40}}, false);
    int flips = 0;
    t.GetComponent<Toggle>()->onValueChanged.AddListener([&](bool) { ++flips; });
    EventSystem::SetSelectedGameObject(uit::FindWidget("b1"));
    for (Key k : {Key::Enter, Key::Space}) Tap(k);
    driver.input().PadTap(GamepadButton::A);  // "Fire1"
    driver.Step();
    EXPECT_EQ(clicked, (std::vector<int>{1, 1, 1}));

    EventSystem::SetSelectedGameObject(&t);
    Tap(Key::Enter);
    EXPECT_TRUE(t.GetComponent<Toggle>()->isOn());
    EXPECT_EQ(flips, 1);

    // A selected widget that became non-interactable or hidden ignores submit.
    auto* b0 = uit::FindWidget("b0");
    EventSystem::SetSelectedGameObject(b0);
    b0->GetComponent<Button>()->interactable = false;
    Tap(Key::Enter);
    b0->GetComponent<Button>()->interactable = true;
    b0->SetActive(false);
    Tap(Key::Enter);
    EXPECT_EQ(clicked.size(), 3u);
}

TEST_F(FocusTest, FocusOnATextInputStartsAnEditAndKeysTypeInsteadOfNavigating) {
    MakeRow(2);
    auto& f = MakeInputField("name", *canvas, "Insert your name", 20, {{0.5f, 0.5f}, {-700, 100}, {100, 60}});
    auto& field = *f.GetComponent<InputField>();
    int selects = 0;
    field.onSelect.AddListener([&] { ++selects; });
    field.SetText("Insert your name");
    EventSystem::SetSelectedGameObject(&f);
    EXPECT_EQ(selects, 1);
    EXPECT_TRUE(field.isFocused());
    driver.input().Tap(Key::Right);
    driver.input().Tap(Key::Space);
    driver.input().Type(" ok");
    driver.Step();
    EXPECT_EQ(Selected(), "name");
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(field.text(), "Insert your name ok");
    Tap(Key::Enter);  // ends the edit; the next keys navigate again
    EXPECT_FALSE(field.isFocused());
    EXPECT_TRUE(clicked.empty());
    Tap(Key::Right);
    EXPECT_EQ(Selected(), "b0");
    // Leaving the field (here by a press on empty screen) ends an edit too.
    EventSystem::SetSelectedGameObject(&f);
    uit::ClickAt({5, 5});
    driver.Step();
    EXPECT_EQ(Selected(), "");
    EXPECT_FALSE(field.isFocused());
}

namespace {

// What the components see of Fire1, H and Escape, frame by frame (they run
// after the interface's step, as the game's do).
struct PressReader : Component {
    int fire1Down = 0, fire1Held = 0, hDown = 0, escapeDown = 0;
    void Update() override {
        fire1Down += Input::GetButtonDown("Fire1");
        fire1Held += Input::GetButton("Fire1");
        hDown += Input::GetKeyDown(Key::H);
        escapeDown += Input::GetKeyDown(Key::Escape);
    }
};

// Gives the focus, or shows a panel, at step 4 of the next frame: before
// the interface reads that frame's presses, as a scene load or a Start does.
struct EarlyInFrame : EngineModule {
    std::function<void()> action;
    void AfterPhysics() override {
        if (action) std::exchange(action, nullptr)();
    }
};

}  // namespace

TEST_F(FocusTest, ASubmittedPressIsNotTheGamesInThatFrameOrWhileHeld) {
    MakeRow(1);
    auto& reader = SceneObject::Create("Reader").AddComponent<PressReader>();
    EventSystem::SetSelectedGameObject(uit::FindWidget("b0"));
    driver.input().PadDown(GamepadButton::A);
    driver.Step(10);
    driver.input().PadUp(GamepadButton::A);
    driver.Step();
    driver.input().KeyDown(Key::Space);
    driver.Step(10);
    driver.input().KeyUp(Key::Space);
    driver.Step();
    EXPECT_EQ(clicked, (std::vector<int>{0, 0}));
    EXPECT_EQ(reader.fire1Down + reader.fire1Held, 0);
    // Without the focus nothing is the interface's: the game has the press.
    EventSystem::SetSelectedGameObject(nullptr);
    Tap(Key::Enter);
    EXPECT_EQ(reader.fire1Down, 1);
    EXPECT_EQ(clicked.size(), 2u);
}

TEST_F(FocusTest, AWidgetTakesOnlyPressesThatBeganAfterItWasShownWithTheFocus) {
    MakeRow(2);
    auto& early = driver.engine().GetModule<EarlyInFrame>();
    SceneObject* b0 = uit::FindWidget("b0");
    SceneObject* b1 = uit::FindWidget("b1");
    struct Case {
        const char* what;
        std::function<void()> before;  // between frames
        std::function<void()> inFrame;  // in the frame of the press, before the interface
    };
    const Case cases[] = {
        {"focus given in the frame of the press", [] {}, [b1] { EventSystem::SetSelectedGameObject(b1); }},
        {"focused widget shown in the frame of the press",
         [b1] {
             b1->SetActive(false);
             EventSystem::SetSelectedGameObject(b1);
         },
         [b1] { b1->SetActive(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clicked.clear();
        EventSystem::SetSelectedGameObject(b0);
        c.before();
        early.action = c.inFrame;
        Tap(Key::Enter);
        EXPECT_EQ(Selected(), "b1");
        EXPECT_TRUE(clicked.empty()) << "the press came before the screen";
        Tap(Key::Enter);
        EXPECT_EQ(clicked, (std::vector<int>{1})) << "the next press is a choice";
    }
}

TEST_F(FocusTest, ADirectionHeldWhenTheFocusIsGivenWaitsForItsRelease) {
    MakeRow(3);
    for (bool stick : {true, false}) {
        SCOPED_TRACE(stick ? "stick" : "arrow key");
        EventSystem::SetSelectedGameObject(nullptr);
        if (stick) driver.input().PadAxis(0, 1.f);
        else driver.input().KeyDown(Key::Right);
        driver.Step(2);  // aiming, nothing focused: the first push focused b0
        EventSystem::SetSelectedGameObject(uit::FindWidget("b1"));
        driver.StepSeconds(1.0);
        EXPECT_EQ(Selected(), "b1") << "no walk off the widget just given the focus";
        if (stick) driver.input().PadAxis(0, 0.f);
        else driver.input().KeyUp(Key::Right);
        driver.Step();
        if (stick) driver.input().PadAxis(0, 1.f);
        else driver.input().KeyDown(Key::Right);
        driver.Step();
        EXPECT_EQ(Selected(), "b2") << "a new push moves it";
        if (stick) driver.input().PadAxis(0, 0.f);
        else driver.input().KeyUp(Key::Right);
        driver.Step();
    }
}

TEST_F(FocusTest, KeysStruckWhileEditingTextAreNotTheGames) {
    MakeRow(1);
    auto& f = MakeInputField("name", *canvas, "Insert your name", 20, {{0.5f, 0.5f}, {-700, 100}, {100, 60}});
    auto& field = *f.GetComponent<InputField>();
    auto& reader = SceneObject::Create("Reader").AddComponent<PressReader>();
    EventSystem::SetSelectedGameObject(&f);
    driver.input().Tap(Key::H);
    driver.input().Type("h");
    driver.Step();
    driver.input().Tap(Key::Escape);
    driver.input().Tap(Key::Space);
    driver.input().Type(" ");
    driver.Step();
    Tap(Key::Enter);  // ends the edit
    EXPECT_EQ(field.text(), "h ");
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(reader.hDown + reader.escapeDown + reader.fire1Down, 0);
    // Once the edit is over the keys are the game's again.
    driver.input().Tap(Key::H);
    driver.input().Tap(Key::Escape);
    driver.Step();
    EXPECT_EQ(reader.hDown, 1);
    EXPECT_EQ(reader.escapeDown, 1);
}

TEST_F(FocusTest, AScreenThatTakesTheFocusByItselfWaitsAReactionTimeForASubmit) {
    MakeRow(3);
    ui().submitSettle = 0.25f;
    // b0 opens "a page" by putting the focus on b2 from its handler: that
    // answers the player's press, so the next press counts at once.
    uit::FindWidget("b0")->GetComponent<Button>()->onClick.AddListener(
        [] { EventSystem::SetSelectedGameObject(uit::FindWidget("b2")); });
    EventSystem::SetSelectedGameObject(uit::FindWidget("b1"));  // by itself, as a game over does
    EXPECT_FALSE(ui().FocusSettled());
    Tap(Key::Enter);
    EXPECT_TRUE(clicked.empty()) << "struck as the screen came up";
    driver.StepSeconds(0.2);
    Tap(Key::Enter);
    EXPECT_TRUE(clicked.empty()) << "still within a reaction time";
    driver.StepSeconds(0.05);
    EXPECT_TRUE(ui().FocusSettled());
    Tap(Key::Enter);
    EXPECT_EQ(clicked, (std::vector<int>{1}));
    // The player's own moves need no wait.
    Tap(Key::Left);
    Tap(Key::Enter);
    EXPECT_EQ(clicked, (std::vector<int>{1, 0}));
    EXPECT_EQ(Selected(), "b2");
    Tap(Key::Enter);
    EXPECT_EQ(clicked, (std::vector<int>{1, 0, 2}));
}

// A page drawn over others (its veil takes the pointer's presses) keeps the
// keys on it too: the widgets it covers are neither stepped to nor given the
// first focus, and they come back when the page goes.
TEST_F(FocusTest, AVeiledPageKeepsTheKeysOnItsOwnWidgets) {
    MakeRow(2);  // b0, b1 and "below", behind the page
    SceneObject& page = MakePanel("page", *canvas, {0, 0, 0, 0.5f});
    MakeButton("top", page, "Top", {{0.5f, 0.5f}, {300, 250}, {150, 60}});
    MakeButton("bottom", page, "Bottom", {{0.5f, 0.5f}, {300, -250}, {150, 60}});
    driver.Step();
    Tap(Key::Down);  // no focus yet: the page's top-left widget, not b0
    EXPECT_EQ(Selected(), "top");
    Tap(Key::Left);  // b0 and b1 lie that way, under the veil
    EXPECT_EQ(Selected(), "top");
    Tap(Key::Down);
    EXPECT_EQ(Selected(), "bottom");
    EXPECT_EQ(ui().Raycast(ui().ScreenRect(*uit::FindWidget("b0"))->center()), &page)
        << "the pointer cannot reach b0 either";
    page.SetActive(false);
    driver.Step();
    EventSystem::SetSelectedGameObject(nullptr);
    Tap(Key::Down);
    EXPECT_EQ(Selected(), "b0");
}

// A step and its opposite cancel out, where the geometry alone would go
// elsewhere: down from a wide button picks one of the two under it, and up
// then down returns to the one the focus came up from.
TEST_F(FocusTest, TheOppositeArrowGoesBackWhereTheFocusCameFrom) {
    MakeButton("wide", *canvas, "Wide", {{0.5f, 0.5f}, {0, 150}, {600, 60}});
    MakeButton("left", *canvas, "Left", {{0.5f, 0.5f}, {-150, 0}, {150, 60}});
    MakeButton("right", *canvas, "Right", {{0.5f, 0.5f}, {150, 0}, {150, 60}});
    driver.Step();
    for (const char* start : {"left", "right"}) {
        EventSystem::SetSelectedGameObject(uit::FindWidget(start));
        driver.Step();
        Tap(Key::Up);
        EXPECT_EQ(Selected(), "wide");
        Tap(Key::Down);
        EXPECT_EQ(Selected(), start) << "back down from the wide button";
        Tap(Key::Up);
        Tap(Key::Down);
        EXPECT_EQ(Selected(), start) << "and again";
    }
}
