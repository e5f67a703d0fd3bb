// The immediate-mode GUI pass: matrix, colour, skins and styles.
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/GUI.h"

using namespace platform;
namespace uit = platform::ui_testing;

namespace {

class GuiTest : public ::testing::Test {
protected:
    GuiTest() : driver(ui_test::Options(1920, 1080)) {
        probe = &SceneObject::Create("hud").AddComponent<ui_test::GuiProbe>();
        driver.Step();  // Start
    }
    const DrawList& Pass(std::function<void()> draw) {
        probe->draw = std::move(draw);
        driver.Step();
        return uit::LastGuiDrawList();
    }
    testing_support::HeadlessDriver driver;
    ui_test::GuiProbe* probe = nullptr;
};

void ExpectRect(const Rect& got, const Rect& want, float tol = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.width, want.width, tol);
    EXPECT_NEAR(got.height, want.height, tol);
}

glm::mat4 TranslateScale(glm::vec3 t, glm::vec3 s) {
    return glm::scale(glm::translate(glm::mat4(1.f), t), s);
}

}  // namespace

TEST_F(GuiTest, MatrixMapsVirtualRectanglesAndTextSizeToPixels) {
    GUIStyle style;
    style.fontSize = 100;
    style.alignment = TextAnchor::MiddleCenter;
    const auto& list = Pass([&] {
        // The wide layout on 1920 x 1080: offset 96, scale 1.35.
        GUI::matrix = TranslateScale({96, 0, 0}, {1.35f, 1.35f, 1});
        GUI::Label(Rect(0, 24, 1280, 150), "3", style);
        // A stretched layout scales each axis on its own.
        GUI::matrix = TranslateScale({0, 0, 0}, {1.25f, 1.3f, 1});
        GUI::Label(Rect(10, 30, 20, 50), "0", style);
    });
    ASSERT_EQ(list.size(), 2u);
    ExpectRect(list[0].rect, Rect(96, 32.4f, 1728, 202.5f));
    ExpectRect(list[1].rect, Rect(12.5f, 39, 25, 65));
    // The text is laid out at the scaled size, centred in the scaled rectangle.
    TextSettings s;
    s.pixelSize = 135;
    EXPECT_NEAR(list[0].layout->lineHeight, LayoutText("3", Rect(), s).lineHeight, 0.01f);
    ASSERT_EQ(list[0].layout->glyphs.size(), 1u);
    EXPECT_NEAR(list[0].layout->glyphs[0].screen.center().x, 96 + 1728 / 2.f, 8);
}

TEST_F(GuiTest, ColourMultipliesAndIsResetForEveryPass) {
    GUIStyle red;
    red.textColor = {1, 0, 0, 1};
    auto list = Pass([&] {
        GUI::color = {1, 1, 1, 0.5f};
        GUI::Label(Rect(0, 0, 100, 20), "Goal!!!", red);
    });
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(list[0].text, "Goal!!!");
    list = Pass([&] { GUI::Label(Rect(0, 0, 100, 20), "Goal!!!", red); });
    EXPECT_EQ(list[0].color, glm::vec4(1, 0, 0, 1));
    // A pass that draws nothing leaves an empty list.
    EXPECT_TRUE(Pass(nullptr).empty());
}

TEST_F(GuiTest, SkinStylesDrawBackgroundsShadowsAndPadding) {
    auto skin = std::make_shared<GUISkin>();
    GUIStyle gols;
    gols.fontSize = 60;
    gols.bold = true;
    gols.alignment = TextAnchor::UpperCenter;
    GUIStyle& shadow = skin->Add("golsSombra", gols);
    shadow.textColor = {0, 0, 0, 1};
    shadow.contentOffset = {3, 4};
    skin->Add("gols", gols).padding = {10, 20, 5, 0};
    GUIStyle black;
    black.backgroundColor = {0, 0, 0, 1};
    skin->Add("bgPreto", black);

    const auto& list = Pass([&] {
        GUI::skin = skin;
        GUI::matrix = TranslateScale({0, 0, 0}, {2, 2, 1});
        GUI::Label(Rect(0, 24, 1280, 150), "7", "golsSombra");
        GUI::Label(Rect(0, 24, 1280, 150), "7", "gols");
        GUI::color = {1, 1, 1, 0.3f};
        GUI::Box(Rect(-260, 0, 1800, 800), "", "bgPreto");
    });
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].objectName, "golsSombra");
    EXPECT_EQ(list[0].color, glm::vec4(0, 0, 0, 1));
    ExpectRect(list[0].rect, Rect(6, 56, 2560, 300));  // offset in GUI units, then scaled
    ExpectRect(list[1].rect, Rect(20, 58, 2560 - 60, 290));
    EXPECT_TRUE(list[1].layout->glyphs[0].bold);
    EXPECT_EQ(list[2].kind, DrawCommand::Kind::Rect);
    EXPECT_EQ(list[2].color, glm::vec4(0, 0, 0, 0.3f));
    ExpectRect(list[2].rect, Rect(-520, 0, 3600, 1600));
}

TEST_F(GuiTest, MissingSkinOrStyleFallsBackWithOneLogLine) {
    Log::BeginCapture();
    auto skin = std::make_shared<GUISkin>();
    DrawList list;
    for (int i = 0; i < 2; ++i)
        list = Pass([&] {
            GUI::skin = skin;
            GUI::Label(Rect(0, 0, 100, 30), "X", "chancesX");
            GUI::skin = nullptr;  // no skin: the default one
            GUI::Label(Rect(0, 40, 100, 30), "0", "chances");
            GUI::Box(Rect(0, 80, 100, 30), "box");
        });
    const auto lines = Log::EndCapture();
    ASSERT_EQ(list.size(), 4u);  // two labels, the box's background and its text
    EXPECT_EQ(list[0].text, "X");
    EXPECT_EQ(list[0].layout->missingGlyphs, 0);
    EXPECT_EQ(list[1].text, "0");
    EXPECT_EQ(list[2].kind, DrawCommand::Kind::Rect);
    int styleLines = 0;
    for (const auto& l : lines)
        if (l.find("GUI style") != std::string::npos) ++styleLines;
    EXPECT_EQ(styleLines, 2);  // once per missing name, not once per call
}

// Drawing calls made with no engine (a component's OnGUI called from a
// plain test, a late call at shut-down) do nothing; the one thing said is
// the unknown style, as inside an engine.
TEST(GuiOutsideAnEngine, CallsAreIgnored) {
    Log::SetStderr(false);
    Log::BeginCapture();
    GUI::Label(Rect(0, 0, 10, 10), "nothing to draw into");
    GUI::Box(Rect(0, 0, 10, 10), "", "bgPreto");
    const auto lines = Log::EndCapture();
    EXPECT_EQ(lines, std::vector<std::string>{"GUI style 'bgPreto' not found, using the label style"});
    EXPECT_EQ(Engine::Current(), nullptr) << "no engine was made on the way";
}
