// Retained widgets: scaler, layout, fill, fading groups, pointer routing,
// toggles and text input.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Utf8.h"

using namespace platform;
using namespace platform::ui_factory;
namespace uit = platform::ui_testing;
using ui_test::UiTest;

namespace {

// Checks the four numbers separately, so a failure names the side that is off. The layout test
// passes a wider tolerance of 0.05, because its expected values are multiplied by a scale rounded
// to six decimals.
void ExpectRect(const Rect& got, const Rect& want, float tol = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.width, want.width, tol);
    EXPECT_NEAR(got.height, want.height, tol);
}

// Gives the first command drawn under that name, or null when the object drew nothing, which is
// how the tests below prove that something is hidden. The pointer leads into the draw list, so
// look it up again after each step instead of keeping it.
const DrawCommand* Drawn(const std::string& objectName) {
    for (const auto& c : uit::CanvasDrawList())
        if (c.objectName == objectName) return &c;
    return nullptr;
}

}  // namespace

// The blend runs on logarithms, so it is a weighted geometric mean of the two ratios. For 1920 x
// 1080 the ratios are 1.5 and 1.35; at match 0.5 the scale is sqrt(1.5 * 1.35) = 1.423025, not the
// plain average 1.425.
TEST(CanvasScaler, MatchesWidthOrHeightOnALogScale) {
    struct Case {
        float w, h, match, scale;
    };
    // Reference 1280 x 800; values from exp(lerp(ln(w/1280), ln(h/800), match)).
    const Case cases[] = {
        {1280, 960, 0.5f, 1.095445f},  {1280, 960, 0.75f, 1.146531f},  {1920, 1080, 0.5f, 1.423025f},
        {1920, 1080, 0.75f, 1.386032f}, {1920, 1080, 0.f, 1.5f},        {1920, 1080, 1.f, 1.35f},
        {1920, 1080, 7.f, 1.35f},  // the weight is clamped to [0, 1]
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CanvasScaler::Compute({c.w, c.h}, {1280, 800}, c.match), c.scale, 1e-5f)
            << c.w << "x" << c.h << " match " << c.match;
    // A width of 0 has no finite logarithm, so the result must be exactly 1 here and the
    // comparison needs no tolerance.
    EXPECT_EQ(CanvasScaler::Compute({0, 800}, {1280, 800}, 0.5f), 1.f);  // no screen yet
}

// Layout values are in reference units with y pointing up, while screen rectangles are in pixels
// with y pointing down from the top. Every expected number is therefore a reference value times
// the scale, measured from the edge it is anchored to.
TEST_F(UiTest, AnchoredLayoutFollowsTheScreenSize) {
    // The anchor is the top right corner and the pivot sits on it. The left edge is then 10 + 200
    // = 210 units in from the right, and the top edge 10 units down.
    SceneObject& corner = MakeButton("corner", *canvas, "X", {{1, 1}, {-10, -10}, {200, 50}});
    SceneObject& origin = MakeImage("origin", *canvas, glm::vec4(1), {{0, 0}, {0, 0}, {100, 40}});
    SceneObject& panel = MakePanel("panel", *canvas, glm::vec4(0, 0, 0, 1));
    // The order of the arguments is left, right, top, bottom, as the expected rectangle shows: x
    // is 20, y is 40, the width loses 20 + 30 and the height loses 40 + 50.
    panel.GetComponent<RectTransform>()->Stretch(20, 30, 40, 50);
    (void)corner;
    (void)origin;
    struct Case {
        int w, h;
        float s;
    };
    for (const Case& c : {Case{1280, 800, 1.f}, Case{1920, 1080, 1.423025f}}) {
        // The rectangles below are read before any step, so the layout has to follow the new size
        // at once. Only the draw list needs the step further down.
        driver.engine().SetScreenSize(c.w, c.h);
        const float W = static_cast<float>(c.w), H = static_cast<float>(c.h), s = c.s;
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ExpectRect(*ui().ScreenRect(*uit::FindWidget("corner")), Rect(W - 210 * s, 10 * s, 200 * s, 50 * s), 0.05f);
        ExpectRect(*ui().ScreenRect(*uit::FindWidget("origin")), Rect(0, H - 40 * s, 100 * s, 40 * s), 0.05f);
        ExpectRect(*ui().ScreenRect(panel), Rect(20 * s, 40 * s, W - 50 * s, H - 90 * s), 0.05f);
        // The child text fills its button.
        ExpectRect(*ui().ScreenRect(*uit::FindWidget("cornerText")), *ui().ScreenRect(corner));
        // Drawn where it is laid out.
        driver.Step();
        ASSERT_NE(Drawn("panel"), nullptr);
        ExpectRect(Drawn("panel")->rect, *ui().ScreenRect(panel));
    }
}

TEST_F(UiTest, LocalPositionIsThePivotRelativeToTheParentPivot) {
    SceneObject& group = MakePanel("group", *canvas);
    SceneObject& points = MakeImage("points", group, glm::vec4(1), {{0.5f, 0.f}, {0, 100}, {300, 80}});
    auto& rt = *points.GetComponent<RectTransform>();
    // Anchored at the bottom centre, 100 up: 300 below the centre of an 800-high canvas.
    EXPECT_NEAR(rt.localPosition().x, 0, 1e-4f);
    // The parent's pivot is its centre, 400 above the bottom edge where the child is anchored, so
    // 100 up from that edge is 100 - 400 = -300.
    EXPECT_NEAR(rt.localPosition().y, -300, 1e-4f);
    rt.SetLocalPosition({0, 20, 0});
    EXPECT_NEAR(rt.localPosition().y, 20, 1e-4f);
    // Setting the local position is turned back into an anchored one: 20 above the centre is 400 +
    // 20 = 420 above the bottom anchor.
    EXPECT_NEAR(rt.anchoredPosition.y, 420, 1e-4f);
    // The pivot is the bottom edge (Place puts it at the anchor): 420 up, 80 high.
    ExpectRect(*ui().ScreenRect(points), Rect(640 - 150, 800 - 500, 300, 80));
    rt.SetLocalPosition({-150, 20, 0});  // x moves too, anchors and size kept
    EXPECT_NEAR(rt.localPosition().x, -150, 1e-4f);
    EXPECT_EQ(rt.sizeDelta, glm::vec2(300, 80));
}

TEST_F(UiTest, ImageFillAmountCutsTheDrawnArea) {
    // Centred on a 1280 x 800 screen, the bar spans x 440 to 840 and y 350 to 450. A quarter of it
    // is 100 pixels, starting at 440 from the left (origin 0) or at 740 from the right (origin 1).
    SceneObject& bar = MakeImage("bar", *canvas, glm::vec4(1), {{0.5f, 0.5f}, {0, 0}, {400, 100}});
    auto& img = *bar.GetComponent<Image>();
    img.fillMethod = FillMethod::Horizontal;
    struct Case {
        float amount;
        int origin;
        Rect filled;
    };
    const Case cases[] = {
        {0.25f, 0, Rect(440, 350, 100, 100)}, {0.25f, 1, Rect(740, 350, 100, 100)},
        {1.5f, 0, Rect(440, 350, 400, 100)},  {-1.f, 0, Rect(440, 350, 0, 100)},
    };
    // Amounts outside 0 to 1 are clamped before drawing: 1.5 fills the whole bar and -1 fills
    // none. The empty bar still issues a command, with a filled width of 0, so the lookup must not
    // return null.
    for (const auto& c : cases) {
        img.fillAmount = c.amount;
        img.fillOrigin = c.origin;
        driver.Step();
        const DrawCommand* d = Drawn("bar");
        ASSERT_NE(d, nullptr);
        EXPECT_GE(d->fillAmount, 0.f);
        EXPECT_LE(d->fillAmount, 1.f);
        ExpectRect(d->FilledRect(), c.filled);
        // The probe point lies 5 pixels inside the left edge, so it is covered only when the fill
        // starts on the left and is not empty.
        EXPECT_EQ(d->Covers({445, 400}), c.filled.width > 0 && c.origin == 0) << c.amount;
    }
    // Radial from the top, clockwise: 0.75 covers all but the top-left quarter.
    img.fillMethod = FillMethod::Radial360;
    img.fillOrigin = 2;
    img.fillAmount = 0.75f;
    driver.Step();
    const DrawCommand* d = Drawn("bar");
    const glm::vec2 c = d->rect.center();
    EXPECT_TRUE(d->Covers(c + glm::vec2(50, -25)));   // top right
    EXPECT_TRUE(d->Covers(c + glm::vec2(50, 25)));    // bottom right
    EXPECT_TRUE(d->Covers(c + glm::vec2(-50, 25)));   // bottom left
    EXPECT_FALSE(d->Covers(c + glm::vec2(-50, -25)));  // top left
    // A quarter turn clockwise from the top ends at the right-hand side, so the top right point
    // stays covered and the one below it drops out.
    img.fillAmount = 0.25f;
    driver.Step();
    d = Drawn("bar");
    EXPECT_TRUE(d->Covers(c + glm::vec2(50, -25)));
    EXPECT_FALSE(d->Covers(c + glm::vec2(50, 25)));
}

TEST_F(UiTest, NestedFadingGroupsMultiplyAndAtZeroTakeNoClicks) {
    // The groups multiply to 0.5 * 0.5 = 0.25. The picture's own alpha of 0.8 is not part of the
    // effective alpha; it comes in only when the colour is drawn, as 0.8 * 0.25 = 0.2.
    SceneObject& outer = MakePanel("outer", *canvas);
    outer.AddComponent<CanvasGroup>().alpha = 0.5f;
    SceneObject& inner = MakePanel("inner", outer);
    auto& innerGroup = inner.AddComponent<CanvasGroup>();
    innerGroup.alpha = 0.5f;
    SceneObject& pic = MakeImage("pic", inner, {1, 1, 1, 0.8f}, {{0.25f, 0.5f}, {0, 0}, {100, 100}});
    SceneObject& button = MakeButton("ok", inner, "OK", {{0.75f, 0.5f}, {0, 0}, {200, 60}});
    int clicks = 0;
    button.GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    (void)pic;
    driver.Step();
    EXPECT_FLOAT_EQ(uit::EffectiveAlpha("pic"), 0.25f);
    ASSERT_NE(Drawn("pic"), nullptr);
    EXPECT_NEAR(Drawn("pic")->color.a, 0.2f, 1e-6f);
    EXPECT_NEAR(Drawn("okText")->color.a, 0.25f, 1e-6f);  // the text under the button too
    Click("ok");
    EXPECT_EQ(clicks, 1);

    // Zero alpha does more than hide: the button also stops taking part in hit tests and the press
    // falls through to the world. A button with interactable set to false behaves differently and
    // keeps the press, as a later test shows.
    innerGroup.alpha = 0.f;
    driver.Step();
    EXPECT_EQ(Drawn("pic"), nullptr);
    EXPECT_FALSE(uit::VisibleInHierarchy("ok"));
    EXPECT_FALSE(uit::Interactable("ok"));
    // The count is compared as a difference, so earlier presses in this test don't matter.
    const int worldBefore = world->pressesForWorld;
    Click("ok");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world->pressesForWorld, worldBefore + 1);  // nothing took the press
}

TEST_F(UiTest, ClickGoesToTheTopMostWidgetAndNeedsPressAndReleaseOnIt) {
    // The two buttons span x 540 to 740 and 590 to 790. So 640 and 700 lie on both, where the one
    // created later wins, and 560 lies only on the lower one.
    SceneObject& under = MakeButton("under", *canvas, "A", {{0.5f, 0.5f}, {0, 0}, {200, 100}});
    SceneObject& over = MakeButton("over", *canvas, "B", {{0.5f, 0.5f}, {50, 0}, {200, 100}});
    int a = 0, b = 0;
    under.GetComponent<Button>()->onClick.AddListener([&] { ++a; });
    over.GetComponent<Button>()->onClick.AddListener([&] { ++b; });
    driver.Step();
    // The click is handled in the step that follows, so the counters are read only after it.
    uit::ClickAt({640, 400});  // where both overlap: the later one is on top
    driver.Step();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(world->pressesForWorld, 0);
    EXPECT_EQ(world->pressesTakenByInterface, 1);
    uit::ClickAt({560, 400});  // only the lower one there
    driver.Step();
    EXPECT_EQ(a, 1);

    // Pressed on one, released on the other (or on nothing): no click.
    driver.input().PointerDown({700, 400});
    // The step between press and release puts them in different frames, so the interface has to
    // remember which widget took the press. The upper button takes it at 700, and a release at 560
    // lands on the lower one, which must not count for either.
    driver.Step();
    driver.input().PointerUp({560, 400});
    driver.Step();
    driver.input().PointerDown({700, 400});
    driver.Step();
    driver.input().PointerUp({100, 100});
    driver.Step();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);

    // A press on empty screen is the world's.
    uit::ClickAt({100, 100});
    driver.Step();
    // The count is exactly 1, so none of the earlier presses on the buttons leaked to the world,
    // nor did the release over this same empty spot count as a press.
    EXPECT_EQ(world->pressesForWorld, 1);
}

TEST_F(UiTest, NonInteractableOrHiddenButtonIgnoresClicks) {
    SceneObject& panel = MakePanel("panel", *canvas);
    SceneObject& button = MakeButton("revive", panel, "Watch", {{0.5f, 0.5f}, {0, 0}, {200, 80}});
    auto& b = *button.GetComponent<Button>();
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    b.interactable = false;
    driver.Step();
    Click("revive");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(world->pressesForWorld, 0);  // it still lies over the world
    EXPECT_FALSE(uit::Interactable("revive"));
    // Drawn with the disabled tint.
    EXPECT_NEAR(Drawn("revive")->color.a, 0.5f, 1e-6f);
    // A press made from code obeys the flag too, not just the pointer.
    b.Press();
    EXPECT_EQ(clicks, 0);

    // No step is needed before the next click: the flag is looked at when the click arrives.
    b.interactable = true;
    Click("revive");
    EXPECT_EQ(clicks, 1);

    // Switching off the parent takes the button out of hit tests as well as drawing, so this press
    // reaches the world, unlike the one on the disabled button above.
    panel.SetActive(false);
    Click("revive");
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(uit::VisibleInHierarchy("revive"));
    EXPECT_EQ(Drawn("reviveText"), nullptr);
    EXPECT_EQ(world->pressesForWorld, 1);
}

TEST_F(UiTest, ToggleFlipsOnClickAndCanBeSetQuietly) {
    SceneObject& t = MakeToggle("audio", *canvas, "Audio", {{0.5f, 0.5f}, {0, 0}, {40, 40}}, true);
    auto& toggle = *t.GetComponent<Toggle>();
    std::vector<bool> changes;
    toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    driver.Step();
    EXPECT_NE(Drawn("audioCheck"), nullptr);
    Click("audio");
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(changes, std::vector<bool>{false});
    EXPECT_EQ(Drawn("audioCheck"), nullptr);  // the checkmark only shows while on
    // This pair checks two things at once. If the quiet setter failed to change the state, the
    // next call would be a real change and add a second event.
    toggle.SetIsOnWithoutNotify(true);
    toggle.SetIsOn(true);  // no change, no event
    EXPECT_EQ(changes.size(), 1u);
    // The draw list shows the toggle as it was at the last step, so a new one is needed before the
    // checkmark can be seen.
    driver.Step();
    EXPECT_NE(Drawn("audioCheck"), nullptr);
    EXPECT_EQ(uit::WidgetText("audio"), "Audio");
}

// A text field is one line: twenty of the widest letters used to wrap onto
// a second line inside the game-over name field; they now shrink to fit,
// and a name that fits keeps the field's own size.
TEST_F(UiTest, TextInputStaysOnOneLineInsideItsField) {
    SceneObject& f = MakeInputField("name", *canvas, "Insert your name", 20, {{0.5f, 0.5f}, {0, 0}, {460, 58}}, 34);
    auto& field = *f.GetComponent<InputField>();
    struct Case {
        const char* what;
        std::string text;
        bool shrinks;
    };
    const Case cases[] = {
        {"a short name", "Ana", false},
        {"twenty wide letters", "WWWWWWWWWWWWWWWWWWWW", true},
        {"twenty wide accented capitals", "ÆŒMWÆŒMWÆŒMWÆŒMWÆŒMW", true},
    };
    // Filled in by the first case, so a text that fits must stay ahead of the ones that shrink:
    // against 0, no line height could count as smaller.
    float fullLine = 0;  // the line height at the field's own size
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        field.SetText(c.text);
        driver.Step();
        const DrawCommand* text = Drawn("nameText");
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(text->layout);
        EXPECT_EQ(text->layout->lineCount, 1);
        ASSERT_FALSE(text->layout->glyphs.empty());
        float left = text->layout->glyphs.front().screen.x, right = left;
        // Each glyph is checked against the field's rectangle, not only the line count, since a
        // single line could still run out at the sides. Half a pixel is allowed for rounding at
        // the edges.
        for (const auto& g : text->layout->glyphs) {
            left = std::min(left, g.screen.x);
            right = std::max(right, g.screen.x + g.screen.width);
            EXPECT_GE(g.screen.y, text->rect.y - 0.5f);
            EXPECT_LE(g.screen.y + g.screen.height, text->rect.y + text->rect.height + 0.5f);
        }
        EXPECT_GE(left, text->rect.x - 0.5f);
        EXPECT_LE(right, text->rect.x + text->rect.width + 0.5f);
        if (!c.shrinks) fullLine = text->layout->lineHeight;
        EXPECT_EQ(c.shrinks, text->layout->lineHeight < fullLine * 0.99f) << text->layout->lineHeight;
    }
}

// While an edit runs, a caret follows the text and blinks (in unscaled time,
// on the driver's fixed steps); it goes with the edit. The field's text
// never holds it.
TEST_F(UiTest, TheFieldShowsACaretWhileEditing) {
    SceneObject& f = MakeInputField("campo", *canvas, "Name", 20, {{0.5f, 0.5f}, {0, 0}, {400, 60}});
    auto& field = *f.GetComponent<InputField>();
    driver.Step();
    // A reference to the live component, so each later check reads what the field shows at that
    // moment. The field's own text is checked separately and must stay free of the caret.
    const Text& shown = *field.textComponent;
    EXPECT_EQ(shown.text, "") << "no caret before the edit";
    Click("campo");
    EXPECT_EQ(shown.text, InputField::kCaret) << "at once, in the empty field";
    driver.input().Type("Ana");
    driver.Step();
    EXPECT_EQ(field.text(), "Ana");
    EXPECT_EQ(shown.text, std::string("Ana") + InputField::kCaret);
    // Any shown text other than the bare name counts as the caret being on. Each state must fill
    // more than a third of the 120 steps, so a caret that stays on, or only flickers, fails.
    int on = 0, off = 0;
    for (int i = 0; i < 120; ++i) {
        driver.Step();
        (shown.text == "Ana" ? off : on) += 1;
    }
    EXPECT_GT(on, 40) << "it blinks";
    EXPECT_GT(off, 40);
    driver.input().Tap(Key::Enter);
    driver.Step(40);
    EXPECT_EQ(shown.text, "Ana") << "gone with the edit";
    EXPECT_EQ(field.text(), "Ana");
}

TEST_F(UiTest, TextInputKeepsTwentyLettersOfMultiByteText) {
    SceneObject& f = MakeInputField("name", *canvas, "Insert your name", 20, {{0.5f, 0.5f}, {0, 0}, {400, 60}});
    auto& field = *f.GetComponent<InputField>();
    int selects = 0;
    std::vector<std::string> ended;
    field.onSelect.AddListener([&] { ++selects; });
    field.onEndEdit.AddListener([&](std::string s) { ended.push_back(std::move(s)); });
    driver.Step();
    // The placeholder shows while the field is empty.
    EXPECT_NE(Drawn("namePlaceholder"), nullptr);

    // Text typed with no field selected is dropped, not kept for later: the exact comparison after
    // the click would show any leftover.
    driver.input().Type("ignored");  // not selected yet
    driver.Step();
    EXPECT_EQ(field.text(), "");

    Click("name");
    EXPECT_EQ(selects, 1);
    EXPECT_TRUE(field.isFocused());
    const std::string typed = "ÁçãõéíóúüöÄßÇÑ¿àèìòùêâ";  // 22 letters, 44 bytes
    ASSERT_EQ(utf8::Length(typed), 22u);
    // Every letter here takes two bytes, so byte 20 is the boundary after ten letters. An odd cut
    // would split a letter. The second piece brings the total to 22, and the last two are refused.
    driver.input().Type(typed.substr(0, 20));  // arrives in pieces over frames
    driver.Step();
    driver.input().Type(typed.substr(20));
    driver.Step();
    EXPECT_EQ(utf8::Length(field.text()), 20u);
    EXPECT_EQ(field.text(), std::string(utf8::Prefix(typed, 20)));
    EXPECT_EQ(uit::WidgetText("name"), field.text());
    EXPECT_EQ(Drawn("namePlaceholder"), nullptr);

    // Removes a whole two-byte letter, leaving 19, and the control characters add nothing. That
    // leaves room for one more, so of the next two letters typed the first is taken and the second
    // refused.
    driver.input().Tap(Key::Backspace);
    driver.input().Type("\t\n\x7f");  // control characters are not letters
    driver.Step();
    EXPECT_EQ(field.text(), std::string(utf8::Prefix(typed, 19)));
    driver.input().Type("ÿ!");
    driver.Step();
    EXPECT_EQ(field.text(), std::string(utf8::Prefix(typed, 19)) + "ÿ");

    driver.input().Tap(Key::Enter);
    driver.Step();
    EXPECT_FALSE(field.isFocused());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], field.text());
    // The edit ended with Enter, so this key must leave all 20 letters in place.
    driver.input().Tap(Key::Backspace);
    driver.Step();
    EXPECT_EQ(utf8::Length(field.text()), 20u);  // no longer editing

    // Text set from code is cut to the limit as well.
    field.SetText("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(field.text(), "abcdefghijklmnopqrst");
}

TEST_F(UiTest, HigherSortingOrderCanvasDrawsLaterAndTakesThePress) {
    // The last argument is the sorting order. Both buttons get the same rectangle, so only the
    // order of the canvases can decide which one is drawn last and hit first.
    SceneObject& popup = MakeCanvas("Popup", {1280, 800}, 0.5f, 10);
    popup.SetActive(false);
    SceneObject& back = MakeButton("back", *canvas, "Back", {{0.5f, 0.5f}, {0, 0}, {300, 100}});
    SceneObject& front = MakeButton("front", popup, "Front", {{0.5f, 0.5f}, {0, 0}, {300, 100}});
    int b = 0, f = 0;
    back.GetComponent<Button>()->onClick.AddListener([&] { ++b; });
    front.GetComponent<Button>()->onClick.AddListener([&] { ++f; });
    driver.Step();
    EXPECT_EQ(Drawn("front"), nullptr);  // inactive canvas: nothing drawn, nothing hit
    Click("back");
    EXPECT_EQ(b, 1);
    popup.SetActive(true);  // activated later: it counts from now on
    // Aims at the back button's place, but the front one now covers it and gets the click.
    Click("back");
    EXPECT_EQ(b, 1);
    EXPECT_EQ(f, 1);
    const auto& list = uit::CanvasDrawList();
    // The list size stands for "not found". The assertion that the front button was found,
    // followed by the strict comparison, proves that both were drawn.
    std::size_t backAt = list.size(), frontAt = list.size();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].objectName == "back") backAt = i;
        if (list[i].objectName == "front") frontAt = i;
    }
    ASSERT_LT(frontAt, list.size());
    EXPECT_LT(backAt, frontAt);
}

// Instantiating must point the copy's inner references at the copy's own children. If they still
// led to the template, editing a row would change the template and the row itself would show
// nothing new.
TEST_F(UiTest, CopiedWidgetsAreWiredToTheirOwnParts) {
    SceneObject& tmpl = SceneObject::CreateTemplate("RowTemplate");
    MakeInputField("field", tmpl, "name", 5, {{0.5f, 0.5f}, {0, 0}, {200, 50}});
    MakeToggle("check", tmpl, "On", {{0.5f, 0.5f}, {0, 100}, {40, 40}}, false);
    SceneObject& row = SceneObject::Instantiate(tmpl, canvas);
    driver.Step();
    auto* field = row.FindChild("field")->GetComponent<InputField>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->characterLimit(), 5);
    field->SetText("Zé da Silva");
    // The limit is copied with the field and counts letters: five of them, the space included,
    // make six bytes here.
    EXPECT_EQ(field->text(), "Zé da");
    EXPECT_EQ(field->textComponent.Get(), row.FindChild("fieldText")->GetComponent<Text>());
    EXPECT_EQ(tmpl.FindChild("fieldText")->GetComponent<Text>()->text, "");
    auto* toggle = row.FindChild("check")->GetComponent<Toggle>();
    toggle->SetIsOn(true);
    EXPECT_EQ(toggle->graphic.Get(), row.FindChild("checkCheck")->GetComponent<Graphic>());
    EXPECT_EQ(tmpl.FindChild("checkCheck")->GetComponent<Graphic>()->rendererAlpha, 0.f);
    driver.Step();
    // Just the row's two texts are listed: the placeholder is gone because the field holds a name,
    // and the template's own texts are not drawn.
    EXPECT_EQ(uit::CanvasTexts(), (std::vector<std::string>{"Zé da", "On"}));
}
