// Every front-end page in every language at every screen shape: no missing
// letter, every text inside the screen and inside its own box.
#include "frontend_fixture.h"

#include "game/helpers/IdiomaHelper.h"
#include "game/helpers/TextosHelper.h"
#include "game/managers/MenuManager.h"
#include "platform/core/Engine.h"

using namespace testing_support;
using zalvora::MenuManager;

namespace {

struct Shape {
    const char* name;
    int w, h;
};
// The names end up in test names, hence "16x9" with a letter and no colon. The suite's Range at
// the end of the file indexes this array, so a shape added here is tested only once that range
// grows too.
constexpr Shape kShapes[] = {{"16x10", 1280, 800}, {"16x9", 1920, 1080}, {"4x3", 1024, 768},
                             {"21x9", 2560, 1080}, {"9x16", 720, 1280}};

class Layout : public FrontEndFixture, public ::testing::WithParamInterface<int> {
protected:
    // Every text drawn now: all letters found, on screen, within its box.
    void CheckTexts(const std::string& where) {
        const auto& e = driver.engine();
        const float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
        int texts = 0;
        for (const auto& c : platform::UiModule::Get()->BuildCanvasDrawList()) {
            // Rectangles, empty strings and texts without a layout have nothing to measure and do
            // not add to the count checked at the end.
            if (c.kind != platform::DrawCommand::Kind::Text || c.text.empty() || !c.layout) continue;
            ++texts;
            SCOPED_TRACE(where + " '" + c.text + "' (" + c.objectName + ")");
            EXPECT_EQ(c.layout->missingGlyphs, 0);
            EXPECT_FALSE(c.layout->fallbackFont);
            // The box check allows a little slack, one unit across and two down: a box 200 wide
            // accepts a text up to 201. The screen edges below allow none.
            EXPECT_LE(c.layout->size.x, c.rect.width + 1.f) << "wider than its box";
            EXPECT_LE(c.layout->size.y, c.rect.height + 2.f) << "taller than its box";
            // A text can fit its box and still be cut off when the box itself crosses the edge of
            // the screen, so each glyph is checked as well.
            for (const auto& g : c.layout->glyphs) {
                EXPECT_GE(g.screen.x, 0.f);
                EXPECT_GE(g.screen.y, 0.f);
                EXPECT_LE(g.screen.xMax(), w);
                EXPECT_LE(g.screen.yMax(), h);
            }
        }
        // Without this, a page that drew no text at all would pass.
        EXPECT_GT(texts, 0) << where;
    }
};

TEST_P(Layout, EveryPageFitsInEveryLanguage) {
    const Shape& shape = kShapes[GetParam()];
    driver.engine().SetScreenSize(shape.w, shape.h);
    for (int lang = 0; lang < 5; ++lang) {
        // The language is set and the texts refreshed before the scene loads, so each round starts
        // from a fresh main panel in its own language.
        zalvora::IdiomaHelper::SetIdioma(static_cast<zalvora::Idioma>(lang));
        zalvora::TextosHelper::AtualizarIdioma();
        driver.LoadScene(content::kMatchScene);
        driver.Step();
        MenuManager& m = *MenuManager::GetInstance();
        const std::string where = std::string(shape.name) + " language " + std::to_string(lang);
        CheckTexts(where + " main");
        // Pages are switched by direct calls, with a frame before each check so that the new page
        // is the one laid out. Each page is closed before the next opens, except Credits, which
        // opens from within the settings.
        m.ToggleSelecaoDeModo(true);
        driver.Step();
        CheckTexts(where + " modes");
        m.ToggleSelecaoDeModo(false);
        m.ToggleInstrucoes(true);
        driver.Step();
        CheckTexts(where + " instructions");
        m.ToggleInstrucoes(false);
        m.ToggleConfiguracoes(true);
        driver.Step();
        CheckTexts(where + " settings");
        m.ToggleCreditos(true);
        driver.Step();
        CheckTexts(where + " credits");
    }
}

TEST_P(Layout, TheTvSplashFitsInEveryLanguage) {
    const Shape& shape = kShapes[GetParam()];
    driver.engine().SetScreenSize(shape.w, shape.h);
    ActAsTv();
    for (int lang = 0; lang < 5; ++lang) {
        zalvora::IdiomaHelper::SetIdioma(static_cast<zalvora::Idioma>(lang));
        zalvora::TextosHelper::AtualizarIdioma();
        driver.LoadScene(content::kSplashScene);
        driver.StepSeconds(5);
        // The prompt has to be up before anything is measured, or its text could go unchecked in
        // some language.
        ASSERT_TRUE(Shown("MsgPressSelect"));
        CheckTexts(std::string(shape.name) + " splash " + std::to_string(lang));
    }
}

// The range leaves out its end, so it gives the indexes 0 to 4, one for each shape.
INSTANTIATE_TEST_SUITE_P(Shapes, Layout, ::testing::Range(0, 5),
                         [](const auto& info) { return std::string(kShapes[info.param].name); });

}  // namespace
