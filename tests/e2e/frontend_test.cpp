// The front end drawn by the real renderer (SDL's offscreen driver) and used
// through scripted input: the splash, the TV splash and every menu page in
// English and Portuguese, each checked by the pixels where its captions are.
// ZALVORA_E2E_KEEP=DIR keeps the pictures, to look at by eye.
#include <gtest/gtest.h>

#include <cmath>

#include "content/Scenes.h"
#include "e2e/DesktopFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/services/DeviceBridge.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiTesting.h"
#include "support/TextLayoutBounds.h"

namespace {

using namespace platform;
namespace ut = platform::ui_testing;

class FrontEndPictures : public e2e::DesktopFixture<> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenWindow({.width = 1280, .height = 800, .scenes = true})); }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine().Frame(1.0 / 60);
    }
    void Click(const char* name) {
        ASSERT_TRUE(ut::Click(name)) << name;
        Step(2);
    }
    e2e::Image Shot(const std::string& label) {
        return DesktopFixture::Shot("frontend-" + label + ".png", [this] { Step(); });
    }
    // The caption of a widget is drawn: inside its text's box some pixels
    // stand out strongly from the box's typical colour (the letters).
    void ExpectInk(const e2e::Image& img, const char* widget, const std::string& label) {
        SCOPED_TRACE(label + ": " + widget);
        SceneObject* o = ut::FindWidget(widget);
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(UiModule::Get()->Visible(*o)) << "not shown";
        const std::string text = ut::WidgetText(*o);
        ASSERT_FALSE(text.empty());
        const DrawCommand* cmd = nullptr;
        for (const auto& c : UiModule::Get()->canvasDrawList())
            if (c.kind == DrawCommand::Kind::Text && c.text == text) cmd = &c;
        ASSERT_NE(cmd, nullptr) << "'" << text << "' is not drawn";
        ASSERT_FALSE(cmd->layout->glyphs.empty());
        // The box the letters take on screen, and a little around it.
        const Rect g = testing_support::GlyphBounds(*cmd->layout);
        const Rect r{g.x - 2, g.y - 2, g.width + 4, g.height + 4};
        const auto* ref = img.At(static_cast<int>(r.x) + 1, static_cast<int>(r.y) + 1);
        int ink = 0, all = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
                const auto* px = img.At(x, y);
                ++all;
                ink += std::abs(px[0] - ref[0]) + std::abs(px[1] - ref[1]) + std::abs(px[2] - ref[2]) > 150;
            }
        EXPECT_GT(ink, all / 40) << "'" << text << "': " << ink << " of " << all << " pixels are letters";
    }
};

TEST_F(FrontEndPictures, SplashThenEveryPageInTwoLanguages) {
    engine().LoadScene(content::kSplashScene);
    Step(60);
    const e2e::Image splash = Shot("splash");
    ASSERT_TRUE(splash.ok());
    EXPECT_GT(splash.DistinctColours(), 200u);
    ExpectInk(splash, "lbTitulo", "splash");
    for (int i = 0; i < 600 && !ut::VisibleInHierarchy("btJogar"); ++i) Step();
    ASSERT_TRUE(ut::VisibleInHierarchy("btJogar")) << "no menu 10 s after the splash";
    Step(70);  // the scene's fade from black

    for (const char* lang : {"en", "pt"}) {
        const std::string l = lang;
        const e2e::Image menu = Shot(l + "-menu");
        for (const char* b : {"btJogar", "btVerPlacares", "btInstrucoes", "btConfiguracoes", "btSair"})
            ExpectInk(menu, b, l + " menu");
        Click("btJogar");
        const e2e::Image modes = Shot(l + "-modes");
        for (const char* b : {"lbPModoJogo", "btModoNormal", "btModoTempo", "btVoltarPMJ"}) ExpectInk(modes, b, l);
        Click("btVoltarPMJ");
        Click("btInstrucoes");
        const e2e::Image help = Shot(l + "-instructions");
        for (const char* b : {"lbPnInstrucoes", "btVoltarPnInstrucoes"}) ExpectInk(help, b, l);
        Click("btVoltarPnInstrucoes");
        Click("btConfiguracoes");
        const e2e::Image settings = Shot(l + "-settings");
        for (const char* b : {"lbCabecalho", "lbIdioma", "audioToggleText", "economicoToggleText", "lbAjusteTela",
                              "btCreditos", "btVoltarOpcoes"})
            ExpectInk(settings, b, l);
        Click("btCreditos");
        const e2e::Image credits = Shot(l + "-credits");
        for (const char* b : {"lbCreditos", "btVoltarOpcoes"}) ExpectInk(credits, b, l);
        Click("btVoltarOpcoes");
        if (l == "en") Click("btIdiomaDir");  // on to Portuguese
        Click("btVoltarOpcoes");
    }
    EXPECT_EQ(ut::WidgetText("btJogar"), "Jogar");
}

TEST_F(FrontEndPictures, TvSplashShowsThePressSelectMessage) {
    DeviceBridge::Install(std::make_shared<DesktopDeviceBridge>(true));
    engine().LoadScene(content::kSplashScene);
    // Past the countdown, at an odd second, when the message is opaque.
    const auto opaque = [this] {
        const double t = std::fmod(engine().time().time, 2.0);
        return ut::VisibleInHierarchy("MsgPressSelect") && t > 0.95 && t < 1.05;
    };
    for (int i = 0; i < 600 && !opaque(); ++i) Step();
    ASSERT_TRUE(opaque()) << "the message not shown opaque within 10 s";
    const e2e::Image tv = Shot("tv-splash");
    ExpectInk(tv, "MsgPressSelect", "tv splash");
    EXPECT_EQ(engine().activeScene().index, content::kSplashScene);
}

}  // namespace
