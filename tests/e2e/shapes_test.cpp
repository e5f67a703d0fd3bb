// The match on every screen shape a device has, drawn on SDL's offscreen
// driver: the whole goal is in the picture, and the overlay keeps clear of
// the edges a phone's cut-outs may hide.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/MatchTuning.h"
#include "content/Scenes.h"
#include "e2e/E2eSupport.h"
#include "game/ClassWideState.h"
#include "game/interface/GUIRects.h"
#include "game/managers/GameManager.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/ScreenCapture.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiModule.h"
#include "support/ScopedEnv.h"

namespace {

using namespace platform;
namespace t = content::tuning;

struct Shape {
    const char* name;
    int width, height;
};

// Landscape phones (19.5:9, 20:9), a 4:3 tablet, TVs at 1080p and 4K, and
// phones held upright; the phones' sizes are scaled down, keeping the shape.
const Shape kShapes[] = {
    {"phone_19_5x9", 780, 360},  {"phone_20x9", 800, 360},    {"tablet_4x3", 640, 480},
    {"tv_1080p", 1920, 1080},    {"tv_4k", 3840, 2160},       {"portrait_9x16", 450, 800},
    {"portrait_9x20", 360, 800},
};

class ScreenShapes : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        zalvora::ResetClassWideState();
        EngineConfig config;
        config.dataDir = dir_ / "data";
        config.logToStderr = false;
        engine_ = std::make_unique<Engine>(config);
        content::RegisterScenes(*engine_);
        backend_ = e2e::OpenWindow(*engine_, GetParam().width, GetParam().height);
        ASSERT_NE(backend_, nullptr);
        ASSERT_EQ(engine_->screenWidth(), GetParam().width);
        ASSERT_EQ(engine_->screenHeight(), GetParam().height);
    }
    void TearDown() override {
        engine_.reset();
        backend_.reset();
        zalvora::ResetClassWideState();
    }
    // Straight into a match, the camera at the kicking position; by 90
    // frames the picture has faded in from black.
    void StartMatch(int frames = 90) {
        content::PlayDirectly(*engine_, zalvora::ModoDeJogo::NORMAL);
        for (int i = 0; i < frames; ++i) Frame();
        ASSERT_NE(zalvora::GameManager::GetInstance(), nullptr) << "no match";
    }
    void Frame() {
        backend_->PumpEvents(*engine_);
        engine_->Frame(1.0 / 60);
    }
    e2e::Image Shot() {
        ScreenCapture::CaptureScreenshot(dir_ / "shot.png");
        Frame();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string test = info->name();
        test = test.substr(0, test.find('/'));
        return e2e::LoadAndKeepPng(dir_ / "shot.png", test + "-" + GetParam().name + ".png");
    }

    e2e::TempDir dir_;
    testing_support::ScopedEnv video_{"SDL_VIDEODRIVER", "offscreen"};
    testing_support::ScopedEnv sound_{"ALSOFT_DRIVERS", "null"};
    std::unique_ptr<desktop::DesktopBackend> backend_;
    std::unique_ptr<Engine> engine_;
};

// The goal's outer corners and the crosshair's whole reach are on screen,
// and the posts show in the picture where the camera puts them.
TEST_P(ScreenShapes, TheWholeGoalIsInView) {
    StartMatch();
    const e2e::Image img = Shot();
    ASSERT_TRUE(img.ok());
    ASSERT_EQ(img.width, GetParam().width);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const float outer = t::kGoalHalfWidth + t::kPostThickness, top = t::kGoalHeight + t::kPostThickness;
    const glm::vec3 corners[] = {{outer, 0, 0},         {-outer, 0, 0},
                                 {outer, top, 0},       {-outer, top, 0},
                                 {t::kMiraMax.x, t::kMiraMax.y, 0}, {t::kMiraMin.x, t::kMiraMax.y, 0}};
    for (const glm::vec3& c : corners) {
        const glm::vec3 s = cam->WorldToScreenPoint(c);
        EXPECT_GE(s.x, 0.f) << c.x << "," << c.y;
        EXPECT_LE(s.x, static_cast<float>(img.width)) << c.x << "," << c.y;
        EXPECT_GE(s.y, 0.f) << c.x << "," << c.y;
        EXPECT_LE(s.y, static_cast<float>(img.height)) << c.x << "," << c.y;
    }
    // Halfway up each post the picture is the frame's white.
    for (float x : {t::kGoalHalfWidth + t::kPostThickness / 2, -(t::kGoalHalfWidth + t::kPostThickness / 2)}) {
        const glm::vec3 s = cam->WorldToScreenPoint({x, t::kGoalHeight / 2, 0});
        const int px = static_cast<int>(std::lround(s.x)), py = img.height - 1 - static_cast<int>(std::lround(s.y));
        ASSERT_TRUE(px >= 0 && px < img.width && py >= 0 && py < img.height);
        const std::uint8_t* p = img.At(px, py);
        EXPECT_GT(std::min({p[0], p[1], p[2]}), 200) << "post at x " << x << ": " << int(p[0]) << "," << int(p[1])
                                                      << "," << int(p[2]);
    }
    // Landscape screens keep the field of view they were tuned for.
    if (img.width > img.height) {
        EXPECT_FLOAT_EQ(cam->verticalFieldOfView(), t::kCameraFieldOfView);
    }
}

// With the edges a cut-out may hide set aside, the overlay's drawing area
// and its buttons lie in the rest.
TEST_P(ScreenShapes, TheOverlayKeepsClearOfCutouts) {
    const Shape& shape = GetParam();
    engine_->SetSafeInsets(desktop::CutoutInsets(shape.width, shape.height, true));
    StartMatch(10);  // the layout is made with the scene; the fade need not end
    const Application::Area safe = Application::safeArea();
    ASSERT_LT(safe.width * safe.height, static_cast<float>(shape.width * shape.height));
    constexpr float kSlack = 1.f;  // rounding
    const auto inside = [&](float x, float y, float w, float h) {
        return x >= safe.x - kSlack && y >= safe.y - kSlack && x + w <= safe.x + safe.width + kSlack &&
               y + h <= safe.y + safe.height + kSlack;
    };
    // The immediate-mode overlay's virtual area, through its matrix.
    auto rects = zalvora::GUIRects::GetInstance();
    const glm::vec4 a = rects->matrix * glm::vec4(0, 0, 0, 1);
    const glm::vec4 b = rects->matrix * glm::vec4(rects->GetWidthFixo(), rects->GetHeightFixo(), 0, 1);
    EXPECT_TRUE(inside(a.x, a.y, b.x - a.x, b.y - a.y)) << a.x << "," << a.y << " to " << b.x << "," << b.y;
    // The pause button, in the top corner, once the overlay shows it.
    SceneObject* pause = nullptr;
    for (int i = 0; i < 120 && !(pause = SceneObject::Find("btPause")); ++i) Frame();
    ASSERT_NE(pause, nullptr);
    const auto r = engine_->GetModule<UiModule>().ScreenRect(*pause);
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(inside(r->x, r->y, r->width, r->height)) << r->x << "," << r->y << " " << r->width << "x" << r->height;
    const e2e::Image img = Shot();
    ASSERT_TRUE(img.ok());
}

TEST(ScreenShapesContext, TheContextIsTheOneAsked) {
    testing_support::ScopedEnv video{"SDL_VIDEODRIVER", "offscreen"};
    EngineConfig config;
    config.logToStderr = false;
    auto engine = std::make_unique<Engine>(config);
    auto backend = e2e::OpenWindow(*engine, 320, 200);
    ASSERT_NE(backend, nullptr);
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const bool es = desktop::GlesRequestedByEnvironment();
    EXPECT_EQ(backend->window().gles(), es);
    EXPECT_EQ(version.rfind("OpenGL ES", 0) == 0, es) << version;
    engine.reset();
    backend.reset();
}

// The binary itself on an ES context, the way a desktop with an ES-only
// driver or a phone runs it: into a match, and a picture of it.
TEST(ScreenShapesContext, TheGamePlaysOnAnEsContext) {
    e2e::TempDir dir;
    e2e::RunOptions o;
    o.args = {"--gles", "--data-dir", dir / "data", "--play", "normal", "--frames", "30", "--screenshot",
              dir / "es.png"};
    o.env["ALSOFT_DRIVERS"] = "null";
    o.underXvfb = false;
    const auto r = e2e::RunGame(o);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("OpenGL OpenGL ES"), std::string::npos) << r.output;
    const e2e::Image img = e2e::LoadAndKeepPng(dir / "es.png", "es-match.png");
    ASSERT_TRUE(img.ok()) << r.output;
    EXPECT_GT(img.DistinctColours(), 200u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

}  // namespace
