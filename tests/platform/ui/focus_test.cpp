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
