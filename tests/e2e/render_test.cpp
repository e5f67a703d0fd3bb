// The renderer in-process on SDL's offscreen driver (no X server): what the
// interface and the world ask for is what the screenshot shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "e2e/E2eSupport.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/GlRenderer.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/ScreenCapture.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/GUI.h"

namespace {

using namespace platform;

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        EngineConfig config;
        config.dataDir = dir_ / "data";
        config.logToStderr = false;
        engine_ = std::make_unique<Engine>(config);
        desktop::DesktopOptions o;
        o.window.width = 320;
        o.window.height = 200;
        o.audio = false;
        backend_ = desktop::DesktopBackend::Start(*engine_, o);
        ASSERT_NE(backend_, nullptr);
    }
    void TearDown() override {
        engine_.reset();  // modules free their GL objects while the context lives
        backend_.reset();
    }
    // Runs a frame and returns its picture.
    e2e::Image Shot() {
        ScreenCapture::CaptureScreenshot(dir_ / "shot.png");
        engine_->Frame(1.0 / 60);
        return e2e::LoadPng(dir_ / "shot.png");
    }
    desktop::GlRenderer& renderer() { return *engine_->FindModule<desktop::GlRenderer>(); }

    e2e::TempDir dir_;
    std::unique_ptr<desktop::DesktopBackend> backend_;
    std::unique_ptr<Engine> engine_;
};

bool Near(const std::uint8_t* px, int r, int g, int b, int tolerance = 8) {
    return std::abs(px[0] - r) <= tolerance && std::abs(px[1] - g) <= tolerance && std::abs(px[2] - b) <= tolerance;
}

class GuiPainter : public Component {
public:
    void OnGUI() override {
        GUIStyle red;
        red.backgroundColor = {1, 0, 0, 1};
        GUI::Box(Rect(20, 20, 100, 50), "", red);
        GUIStyle text;
        text.fontSize = 40;
        text.textColor = {1, 1, 1, 1};
        text.backgroundColor = {0, 0, 0, 1};
        GUI::Box(Rect(150, 100, 160, 80), "Gol!", text);
        GUI::color = {1, 1, 1, 0.5f};
        GUIStyle half;
        half.backgroundColor = {0, 0, 1, 1};
        GUI::Box(Rect(20, 120, 60, 60), "", half);
    }
};

TEST_F(RenderFixture, GuiPassDrawsRectanglesTextAndAlpha) {
    SceneObject::Create("painter").AddComponent<GuiPainter>();
    engine_->Frame(1.0 / 60);
    const e2e::Image img = Shot();
    ASSERT_TRUE(img.ok());
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.height, 200);
    // GUI rectangles are top-left based; the PNG's rows are top-down.
    EXPECT_TRUE(Near(img.At(70, 45), 255, 0, 0));
    EXPECT_FALSE(Near(img.At(10, 10), 255, 0, 0));
    // Half-transparent blue over the clear colour.
    const std::uint8_t* half = img.At(50, 150);
    const std::uint8_t* clear = img.At(5, 195);
    EXPECT_NEAR(half[2], (255 + clear[2]) / 2, 10);
    EXPECT_NEAR(half[0], clear[0] / 2, 10);
    // Text: white glyph pixels on the black box.
    int white = 0, black = 0;
    for (int y = 100; y < 180; ++y)
        for (int x = 150; x < 310; ++x) {
            if (Near(img.At(x, y), 255, 255, 255, 40)) ++white;
            if (Near(img.At(x, y), 0, 0, 0, 10)) ++black;
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(black, 4000);
}

}  // namespace
