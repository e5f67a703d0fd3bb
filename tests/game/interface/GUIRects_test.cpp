// The overlay's virtual layout: which layout a screen gets, the area and its
// matrix, the stored zoom, one layout per process, and a new one only when
// the screen size changes.
#include <cmath>
#include <limits>

#include "game/GameFixture.h"
#include "game/interface/GUIRects.h"
#include "game/interface/GUIRectsSquare.h"
#include "platform/core/Application.h"
#include "platform/store/KeyValueStore.h"

namespace {

using zalvora::GUIRects;

struct LayoutCase {
    const char* label;
    int screenW, screenH;
    float zoom;  // 0: none stored
    bool wide;
    float w, h, offsetX, offsetY, scaleX, scaleY;
};

class GUIRectsTest : public zalvora_test::GameFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(GUIRectsTest, LayoutAreaAndMatrixFollowTheScreen) {
    const LayoutCase& c = GetParam();
    platform::Application::SetScreenSize(c.screenW, c.screenH);
    if (c.zoom > 0) platform::Store::SetFloat("ajusteTela", c.zoom);
    const auto r = GUIRects::GetInstance();
    EXPECT_EQ(r->GetWidthFixo(), c.wide ? 1280.f : 1024.f);
    EXPECT_EQ(r->GetHeightFixo(), c.wide ? 800.f : 768.f);
    EXPECT_NEAR(r->GetW(), c.w, 0.01f);
    EXPECT_NEAR(r->GetH(), c.h, 0.01f);
    EXPECT_NEAR(r->GetOffset().x, c.offsetX, 0.01f);
    EXPECT_NEAR(r->GetOffset().y, c.offsetY, 0.01f);
    EXPECT_EQ(r->GetOffset().z, 0.f);
    EXPECT_NEAR(r->matrix[0][0], c.scaleX, 1e-4f);
    EXPECT_NEAR(r->matrix[1][1], c.scaleY, 1e-4f);
    EXPECT_NEAR(r->matrix[3][0], c.offsetX, 0.01f);
    EXPECT_NEAR(r->matrix[3][1], c.offsetY, 0.01f);
    // The rectangle the goal count uses, and the fade's reach past the sides.
    EXPECT_EQ(r->lbGols, platform::Rect(0, 24, c.wide ? 1280.f : 1024.f, 150));
    EXPECT_EQ(r->fadeRect, c.wide ? platform::Rect(-260, 0, 1800, 800) : platform::Rect(-160, 0, 1344, 768));
    EXPECT_EQ(r->yChances, 30);
}

const float kSquare = 1.333f;
INSTANTIATE_TEST_SUITE_P(
    Screens, GUIRectsTest,
    ::testing::Values(
        LayoutCase{"HD", 1920, 1080, 0, true, 1728, 1080, 96, 0, 1.35f, 1.35f},
        LayoutCase{"Tablet4by3", 2048, 1536, 0, false, 1536 * kSquare, 1536, (2048 - 1536 * kSquare) / 2, 0,
                   1536 * kSquare / 1024, 2},
        LayoutCase{"ExactlyThreeByTwo", 1440, 960, 0, false, 960 * kSquare, 960, (1440 - 960 * kSquare) / 2, 0,
                   960 * kSquare / 1024, 1.25f},
        LayoutCase{"VeryWide", 2400, 1080, 0, true, 1728, 1080, 336, 0, 1.35f, 1.35f},
        LayoutCase{"NarrowWide", 1600, 1040, 0, true, 1600, 1040, 0, 0, 1.25f, 1.3f},
        LayoutCase{"Portrait", 1080, 1920, 0, true, 1080, 1920, 0, 0, 0.84375f, 2.4f},
        LayoutCase{"Zoomed", 1920, 1080, 0.9f, true, 1728, 1080, 182.4f, 54, 1.215f, 1.215f},
        LayoutCase{"Desktop", 1280, 800, 0, true, 1280, 800, 0, 0, 1, 1},
        LayoutCase{"FourByThree", 1024, 768, 0, false, 768 * kSquare, 768, (1024 - 768 * kSquare) / 2, 0,
                   768 * kSquare / 1024, 1}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(GUIRectsTest, OneLayoutPerProcessUntilTheScreenChanges) {
    platform::Application::SetScreenSize(1920, 1080);
    const auto first = GUIRects::GetInstance();
    platform::Application::SetScreenSize(1024, 768);
    // Asked again (a later scene load too): the same layout, the screen not read again.
    EXPECT_EQ(GUIRects::GetInstance(), first);
    EXPECT_NEAR(GUIRects::GetRatio(), 1920.f / 1080.f, 1e-5f);
    // Following the screen: a layout made for the new size, as at start.
    const auto after = GUIRects::SeguirTela();
    EXPECT_NE(after, first);
    EXPECT_NE(dynamic_cast<zalvora::GUIRectsSquare*>(after.get()), nullptr);
    EXPECT_NEAR(after->matrix[0][0], 768 * kSquare / 1024, 1e-4f);
    EXPECT_EQ(GUIRects::GetInstance(), after);
    EXPECT_EQ(GUIRects::SeguirTela(), after);  // unchanged size: the same one
}

TEST_F(GUIRectsTest, AZoomThatWouldHideOrMirrorTheOverlayIsLeftAside) {
    for (float bad : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        zalvora::ResetClassWideState();
        platform::Application::SetScreenSize(1920, 1080);
        platform::Store::SetFloat("ajusteTela", bad);
        driver().ClearLog();
        const auto r = GUIRects::GetInstance();
        EXPECT_NEAR(r->matrix[0][0], 1.35f, 1e-4f) << bad;
        EXPECT_NEAR(r->GetOffset().x, 96.f, 0.01f) << bad;
        EXPECT_TRUE(driver().LogContains("ajusteTela ignorado")) << bad;
    }
}

}  // namespace
