// The renderer in-process on SDL's offscreen driver (no X server): what the
// interface and the world ask for is what the screenshot shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <filesystem>

#include "e2e/DesktopFixture.h"
#include "platform/backend/desktop/GlCheck.h"
#include "platform/backend/desktop/GlGui.h"
#include "platform/backend/desktop/GlRenderer.h"
#include "platform/backend/desktop/GlResources.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ScreenCapture.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFactory.h"

namespace {

using namespace platform;

// Smooth edges on, as the game starts on a fresh machine.
class RenderFixture : public e2e::DesktopFixture<> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenWindow({.width = 320, .height = 200, .antialiasing = true})); }
    // Runs a frame and returns its picture.
    e2e::Image Shot() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return DesktopFixture::Shot(std::string(info->name()) + "-" + std::to_string(shots_++) + ".png",
                                    [this] { engine().Frame(1.0 / 60); });
    }
    desktop::GlRenderer& renderer() { return *engine().FindModule<desktop::GlRenderer>(); }

    int shots_ = 0;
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
    engine().Frame(1.0 / 60);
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

TEST_F(RenderFixture, ScreenshotsGoWhereTheyAreAskedAtTheScreensSize) {
    Log::BeginCapture();
    // A bare name goes into the data folder's screenshots/; scale 2 is not
    // offered and falls back to 1; an empty name is refused.
    ScreenCapture::CaptureScreenshot("screen132000000000000000.png", 2);
    ScreenCapture::CaptureScreenshot("");
    ScreenCapture::CaptureScreenshot(dir() / "elsewhere/own.png");
    engine().Frame(1.0 / 60);
    const auto lines = Log::EndCapture();
    const e2e::Image a = e2e::LoadPng(dir() / "data/screenshots/screen132000000000000000.png");
    const e2e::Image b = e2e::LoadPng(dir() / "elsewhere/own.png");
    ASSERT_TRUE(a.ok());
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(a.width, 320);
    EXPECT_EQ(a.height, 200);
    auto logged = [&](const std::string& needle) {
        for (const auto& l : lines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(logged("screenshot scale 2 not supported, using 1"));
    EXPECT_TRUE(logged("screenshot skipped: empty file name"));
    // Served once: the next frame writes nothing new.
    std::filesystem::remove(dir() / "elsewhere/own.png");
    engine().Frame(1.0 / 60);
    EXPECT_FALSE(std::filesystem::exists(dir() / "elsewhere/own.png"));
}

// ---- The world -------------------------------------------------------------

SceneObject& MakeCamera(const glm::vec4& background = {0.2f, 0.3f, 0.5f, 1}) {
    auto& o = SceneObject::Create("Main Camera");
    o.SetTag("MainCamera");
    auto& c = o.AddComponent<Camera>();
    c.SetBackgroundColor(background);
    return o;
}

MeshRenderer& MakeBox(const glm::vec3& at, const glm::vec4& colour, bool lit = false,
                      const glm::vec3& size = glm::vec3(1.f)) {
    auto& o = SceneObject::Create("box");
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = Mesh::Box(size);
    r.sharedMaterial = Material::Create(colour);
    r.sharedMaterial->lit = lit;
    return r;
}

// The camera looks along +z, so world +x is screen right.
TEST_F(RenderFixture, BoxesAppearWhereTheCameraPutsThemInTheirColours) {
    MakeCamera();
    MakeBox({-1.5f, 0, 6}, {1, 0, 0, 1});
    MakeBox({1.5f, 0, 6}, {0, 1, 0, 1});
    MakeBox({0, 1.2f, 6}, {0, 0, 1, 1}, false, glm::vec3(0.6f));
    engine().Frame(1.0 / 60);
    const e2e::Image img = Shot();
    ASSERT_TRUE(img.ok());
    auto* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const struct {
        glm::vec3 world;
        int r, g, b;
    } expect[] = {{{-1.5f, 0, 6}, 255, 0, 0}, {{1.5f, 0, 6}, 0, 255, 0}, {{0, 1.2f, 6}, 0, 0, 255}};
    for (const auto& e : expect) {
        const glm::vec3 sp = cam->WorldToScreenPoint(e.world);
        const int x = static_cast<int>(sp.x), y = img.height - 1 - static_cast<int>(sp.y);
        ASSERT_TRUE(x >= 0 && x < img.width && y >= 0 && y < img.height) << x << "," << y;
        EXPECT_TRUE(Near(img.At(x, y), e.r, e.g, e.b)) << x << "," << y;
    }
    EXPECT_TRUE(Near(img.At(2, 2), 51, 77, 128));  // the background
    EXPECT_EQ(renderer().drawCalls(), 1);  // three plain-coloured boxes: one batch
    EXPECT_GT(renderer().samples(), 1);    // smooth edges by default
    // Uploaded once: more frames send nothing new.
    const auto uploads = renderer().uploads();
    engine().Frame(1.0 / 60);
    engine().Frame(1.0 / 60);
    EXPECT_EQ(renderer().uploads(), uploads);
}

// Plain-coloured boxes that held still are drawn from a batch kept on the
// GPU across frames; whatever changes one shows in the very next frame.
TEST_F(RenderFixture, AChangedRendererShowsInTheNextFrameNotFromTheKeptBatch) {
    struct Scene {
        SceneObject& holder;  // the box's parent
        MeshRenderer& box;    // red, at (-1.5, 0, 6) under the holder
        std::shared_ptr<Mesh> mesh;
        Light& sun;
    };
    const glm::vec3 at(-1.5f, 0, 6), above(-1.5f, 1.5f, 6), neighbour(1.5f, 0, 6);
    const glm::ivec3 background(51, 77, 128), red(255, 0, 0), blue(0, 0, 255);
    const struct {
        const char* name;
        std::function<void(Scene&)> change;
        glm::vec3 probe;
        glm::ivec3 expect;
    } cases[] = {
        {"moved away", [&](Scene& s) { s.box.transform().SetPosition(above); }, at, background},
        {"moved here", [&](Scene& s) { s.box.transform().SetPosition(above); }, above, red},
        {"its parent moved", [&](Scene& s) { s.holder.transform().SetPosition({0, 1.5f, 0}); }, above, red},
        {"turned mirrored", [&](Scene& s) { s.box.transform().SetLocalScale({-1, 1, 1}); }, at, red},
        {"object hidden", [](Scene& s) { s.box.sceneObject().SetActive(false); }, at, background},
        {"parent hidden", [](Scene& s) { s.holder.SetActive(false); }, at, background},
        {"renderer disabled", [](Scene& s) { s.box.SetEnabled(false); }, at, background},
        {"removed", [](Scene& s) { SceneObject::Destroy(s.box.sceneObject()); }, at, background},
        {"recoloured", [](Scene& s) { s.box.sharedMaterial->color = {0, 0, 1, 1}; }, at, blue},
        {"another material", [](Scene& s) { s.box.sharedMaterial = Material::Create({0, 0, 1, 1}); }, at, blue},
        {"its mesh rebuilt smaller",
         [](Scene& s) {
             for (glm::vec3& p : s.mesh->positions) p *= 0.1f;
             s.mesh->MarkChanged();
         },
         at + glm::vec3(0.4f, 0.4f, 0), background},
        {"another mesh", [](Scene& s) { s.box.mesh = Mesh::Box(glm::vec3(0.1f)); }, at + glm::vec3(0.4f, 0.4f, 0),
         background},
        // Lit: the ambient light alone (0.45 of its red) once the sun is off.
        {"the sun off", [](Scene& s) { s.sun.intensity = 0.f; }, at, {115, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& camera = MakeCamera();
        auto& sunObject = SceneObject::Create("sun");
        sunObject.transform().SetEulerAngles({0, 0, 0});  // along +z, onto the faces the camera sees
        Light& sun = sunObject.AddComponent<Light>();
        SceneObject& holder = SceneObject::Create("holder");
        MeshRenderer& box = MakeBox(at, {1, 0, 0, 1}, true);
        box.sceneObject().SetParent(&holder);
        auto mesh = Mesh::Box();
        box.mesh = mesh;
        MeshRenderer& neighbourBox = MakeBox(neighbour, {0, 1, 0, 1}, false);
        Scene scene{holder, box, mesh, sun};
        // Still for a few frames: both boxes come from the kept batch, which
        // is not sent again.
        const auto& stats = renderer().worldStats();
        for (int i = 0; i < 16 && !(stats.merged == 2 && stats.mergedEachFrame == 0 && !stats.keptRebuilt); ++i)
            engine().Frame(1.0 / 60);
        ASSERT_EQ(stats.merged, 2);
        ASSERT_EQ(stats.mergedEachFrame, 0);
        EXPECT_EQ(stats.uploadBytes, 0u);
        c.change(scene);
        const e2e::Image img = Shot();
        ASSERT_TRUE(img.ok());
        auto pixel = [&](const glm::vec3& world) {
            const glm::vec3 sp = Camera::main()->WorldToScreenPoint(world);
            const std::uint8_t* px = img.At(static_cast<int>(sp.x), img.height - 1 - static_cast<int>(sp.y));
            return glm::ivec3(px[0], px[1], px[2]);
        };
        auto near = [](const glm::ivec3& a, const glm::ivec3& b) {
            const glm::ivec3 d = glm::abs(a - b);
            return std::max({d.x, d.y, d.z}) <= 8;
        };
        const glm::ivec3 got = pixel(c.probe);
        EXPECT_TRUE(near(got, c.expect)) << got.r << " " << got.g << " " << got.b;
        EXPECT_TRUE(near(pixel(neighbour), {0, 255, 0})) << "the box beside it";
        for (SceneObject* o : {&camera, &sunObject, &holder, &neighbourBox.sceneObject()}) SceneObject::Destroy(*o);
        engine().Frame(1.0 / 60);
    }
}

// A box moving every frame is merged again each frame; the still one
// beside it stays in the kept batch, which is neither made nor sent again.
TEST_F(RenderFixture, AMovingBoxIsMergedEachFrameAndTheStillOnesAreKept) {
    MakeCamera();
    MeshRenderer& moving = MakeBox({-1.5f, 0, 6}, {1, 0, 0, 1});
    MakeBox({1.5f, 0, 6}, {0, 1, 0, 1});
    const auto& stats = renderer().worldStats();
    for (int i = 0; i < 12; ++i) {
        const glm::vec3 p(-1.5f, -1.f + 0.2f * static_cast<float>(i), 6);
        moving.transform().SetPosition(p);
        const e2e::Image img = Shot();
        ASSERT_TRUE(img.ok());
        const glm::vec3 sp = Camera::main()->WorldToScreenPoint(p);
        EXPECT_TRUE(Near(img.At(static_cast<int>(sp.x), img.height - 1 - static_cast<int>(sp.y)), 255, 0, 0)) << i;
        EXPECT_EQ(stats.merged, 2);
        EXPECT_EQ(stats.mergedEachFrame, i < 4 ? 2 : 1) << i;  // the still box joins the kept batch once settled
        if (i > 4) {
            EXPECT_FALSE(stats.keptRebuilt) << i;
            // Only the moving box's 24 vertices and 36 indices are sent.
            EXPECT_EQ(stats.uploadBytes, 24u * 48u + 36u * 4u) << i;
            EXPECT_EQ(stats.drawCalls, 2) << i;
        }
    }
}

// A window without a depth buffer (opened so where the world is expected
// offscreen) still shows near things in front of far ones when the world
// would be drawn straight into it: it goes through a full-size target.
class WindowWithoutDepthFixture : public RenderFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            OpenWindow({.width = 320, .height = 200, .antialiasing = false, .windowDepth = false}));
    }
};

TEST_F(WindowWithoutDepthFixture, NearThingsStayInFrontOfFarOnes) {
    ASSERT_FALSE(backend().window().hasDepth());
    MakeCamera();
    MakeBox({0, 0, 6}, {1, 0, 0, 1});                         // near, drawn first
    MakeBox({0, 0, 12}, {0, 1, 0, 1}, false, glm::vec3(6.f));  // far and large, drawn after
    const e2e::Image img = Shot();
    ASSERT_TRUE(img.ok());
    EXPECT_TRUE(Near(img.At(img.width / 2, img.height / 2), 255, 0, 0)) << "the far box painted over the near one";
    EXPECT_TRUE(Near(img.At(img.width / 2, img.height / 2 - img.height / 6), 0, 255, 0)) << "the far box around it";
    EXPECT_EQ(renderer().renderScale(), 1.f);
    EXPECT_EQ(renderer().samples(), 1);
}

// The smoothing pass on its own, over a texture with a hard edge: painted
// plain, the texels come back as they are; smoothed, the long steps of a
// nearly level edge turn into in-between shades, and flat colour away from
// the edge stays exactly as it was.
TEST_F(RenderFixture, TheSmoothingPassSoftensAHardEdgeAndLeavesFlatColourAsItWas) {
    constexpr int kSize = 64;
    constexpr std::uint8_t kDark = 20, kLight = 230;
    auto edgeRow = [](int x) { return 20 + x / 4; };  // a step up every four columns
    std::vector<std::uint8_t> texels(kSize * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            std::fill_n(&texels[static_cast<std::size_t>(y * kSize + x) * 4], 3, y >= edgeRow(x) ? kLight : kDark);
    // Sampled as the world's colour is: linear, clamped, one level.
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    desktop::GlResources resources;
    desktop::GlGui gui(resources, backend().window().gles());
    auto paint = [&](bool smoothed) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kSize, kSize);
        EXPECT_EQ(smoothed ? gui.DrawImageSmoothed(tex, kSize, kSize, kSize, kSize) : gui.DrawImage(tex, kSize, kSize),
                  1);
        std::vector<std::uint8_t> px(texels.size());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    };
    const auto plain = paint(false);
    const auto smoothed = paint(true);
    glDeleteTextures(1, &tex);
    int plainDiffers = 0, changedAway = 0, between = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * kSize + x) * 4;
            if (plain[i] != texels[i]) ++plainDiffers;
            // Three rows off the edge every fetch of the pass reads one colour.
            if (std::abs(y - edgeRow(x)) >= 3) changedAway += smoothed[i] != plain[i];
            else between += smoothed[i] > kDark + 20 && smoothed[i] < kLight - 20;
        }
    EXPECT_EQ(plainDiffers, 0);
    EXPECT_EQ(changedAway, 0) << "flat colour was changed";
    EXPECT_GE(between, kSize / 2) << "the edge's steps stayed hard";
}

// Smooth edges on the world by the renderer's own choice of means: none
// (hard edges), the smoothing pass (no samples), or four samples. A slanted
// box gets in-between shades on its edges but for the first, and flat
// colour inside and around it stays.
template <int Samples>  // 0: smooth edges off
class SmoothEdges : public e2e::DesktopFixture<> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            OpenWindow({.width = 320, .height = 200, .antialiasing = Samples > 0, .samples = std::max(1, Samples)}));
    }
    void CheckASlantedBox() {
        MakeCamera();
        // Yellow: the pass tells edges by brightness, and red is as bright as the background.
        MakeBox({0, 0, 6}, {1, 1, 0, 1}).transform().SetEulerAngles({0, 0, 20});
        const e2e::Image img =
            Shot("slanted-box-" + std::to_string(Samples) + ".png", [this] { engine().Frame(1.0 / 60); });
        ASSERT_TRUE(img.ok());
        auto& renderer = *engine().template FindModule<desktop::GlRenderer>();
        EXPECT_EQ(renderer.edgeSmoothing(), Samples == 1);
        EXPECT_EQ(renderer.samples(), std::max(1, Samples));
        EXPECT_TRUE(Near(img.At(img.width / 2, img.height / 2), 255, 255, 0));
        EXPECT_TRUE(Near(img.At(2, 2), 51, 77, 128));
        int between = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const std::uint8_t* px = img.At(x, y);
                between += !Near(px, 255, 255, 0, 24) && !Near(px, 51, 77, 128, 24);
            }
        if (Samples == 0) EXPECT_EQ(between, 0);
        else EXPECT_GE(between, 40) << "its edges stayed hard";
    }
};
using SmoothEdgesOff = SmoothEdges<0>;
using SmoothEdgesByThePass = SmoothEdges<1>;
using SmoothEdgesByFourSamples = SmoothEdges<4>;
TEST_F(SmoothEdgesOff, ASlantedBoxKeepsHardEdges) { CheckASlantedBox(); }
TEST_F(SmoothEdgesByThePass, ASlantedBoxGetsInBetweenShades) { CheckASlantedBox(); }
TEST_F(SmoothEdgesByFourSamples, ASlantedBoxGetsInBetweenShades) { CheckASlantedBox(); }

// A camera whose scene covers the view clears depth only: the colour of
// the frame before stays where nothing is drawn, and the background still
// tints the fog. A solid-colour camera paints its background first.
TEST_F(RenderFixture, ADepthOnlyCameraLeavesTheColourAndASolidOneClearsIt) {
    Camera& cam = *MakeCamera({1, 0, 0, 1}).GetComponent<Camera>();
    const e2e::Image red = Shot();
    ASSERT_TRUE(red.ok());
    EXPECT_TRUE(Near(red.At(2, 2), 255, 0, 0));
    cam.SetClear(CameraClear::DepthOnly);
    cam.SetBackgroundColor({0, 1, 0, 1});
    MakeBox({0, 0, 6}, {0, 0, 1, 1});
    const e2e::Image kept = Shot();
    ASSERT_TRUE(kept.ok());
    EXPECT_TRUE(Near(kept.At(2, 2), 255, 0, 0)) << "not cleared";
    EXPECT_TRUE(Near(kept.At(kept.width / 2, kept.height / 2), 0, 0, 255)) << "drawn over it";
    cam.SetClear(CameraClear::SolidColor);
    const e2e::Image cleared = Shot();
    ASSERT_TRUE(cleared.ok());
    EXPECT_TRUE(Near(cleared.At(2, 2), 0, 255, 0));
}

// Closed meshes are drawn from outside only: a camera inside one sees
// through its walls; an open quad shows both sides; a mirroring scale
// changes none of this.
TEST_F(RenderFixture, BackFacesOfClosedMeshesAreCulledOpenOnesKept) {
    MakeCamera();
    const struct {
        const char* name;
        glm::vec3 at, scale;
        bool textured, quad;
        bool seen;  // at the centre of the picture
    } cases[] = {
        {"camera inside a plain box", {0, 0, 0}, {1, 1, 1}, false, false, false},
        {"camera inside a textured box", {0, 0, 0}, {1, 1, 1}, true, false, false},
        {"camera inside a mirrored box", {0, 0, 0}, {-1, 1, 1}, false, false, false},
        {"camera inside a mirrored textured box", {0, 0, 0}, {-1, 1, 1}, true, false, false},
        {"box ahead", {0, 0, 30}, {1, 1, 1}, false, false, true},
        {"mirrored textured box ahead", {0, 0, 30}, {-1, 1, 1}, true, false, true},
        {"quad turned away", {0, 0, 6}, {1, 1, 1}, false, true, true},
    };
    for (const auto& c : cases) {
        auto& o = SceneObject::Create("thing");
        o.transform().SetPosition(c.at);
        o.transform().SetLocalScale(c.scale);
        if (c.quad) o.transform().SetEulerAngles({0, 180, 0});
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = c.quad ? Mesh::Quad(20, 20) : Mesh::Box(glm::vec3(20.f));
        r.sharedMaterial = Material::Create({1, 0, 0, 1}, c.textured ? Texture::Solid({1, 1, 1, 1}) : nullptr);
        r.sharedMaterial->lit = false;
        const e2e::Image img = Shot();
        ASSERT_TRUE(img.ok());
        const std::uint8_t* px = img.At(img.width / 2, img.height / 2);
        EXPECT_EQ(Near(px, 255, 0, 0), c.seen) << c.name << ": " << int(px[0]) << " " << int(px[1]) << " " << int(px[2]);
        SceneObject::Destroy(o);
        engine().Frame(1.0 / 60);
    }
}

TEST_F(RenderFixture, LightBrightensTheFacesItShinesOn) {
    MakeCamera();
    auto& sun = SceneObject::Create("sun");
    sun.transform().SetEulerAngles({0, 0, 0});  // shining along +z: onto the faces turned to the camera
    sun.AddComponent<Light>().intensity = 1.f;
    MakeBox({0, 0, 6}, {0.5f, 0.5f, 0.5f, 1}, true, glm::vec3(2.f));
    engine().Frame(1.0 / 60);
    const e2e::Image lit = Shot();
    sun.transform().SetEulerAngles({0, 180, 0});  // now from behind the box
    const e2e::Image dark = Shot();
    ASSERT_TRUE(lit.ok() && dark.ok());
    const int cx = lit.width / 2, cy = lit.height / 2;
    EXPECT_GT(lit.At(cx, cy)[0], dark.At(cx, cy)[0] + 40);
    EXPECT_GT(dark.At(cx, cy)[0], 20);  // ambient still lights it
}

TEST_F(RenderFixture, TextureTimesColourWithOffsetAndScale) {
    MakeCamera();
    auto& o = SceneObject::Create("panel");
    o.transform().SetPosition({0, 0, 3});
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = Mesh::Quad(4.f, 4.f);
    auto tex = Texture::Checker(2, 2, 2, 1, {1, 0, 0, 1}, {0, 0, 1, 1});
    tex->filter = TextureFilter::Nearest;
    tex->mipmaps = false;
    r.sharedMaterial = Material::Create({1, 1, 1, 1}, tex);
    r.sharedMaterial->lit = false;
    const struct {
        glm::vec2 offset, scale;
        glm::vec4 colour;
        int leftR, leftB;
    } cases[] = {
        {{0, 0}, {1, 1}, {1, 1, 1, 1}, 255, 0},      // red on the left (uv 0 is the left edge)
        {{0.5f, 0}, {1, 1}, {1, 1, 1, 1}, 0, 255},   // shifted by half: blue on the left
        {{0, 0}, {1, 1}, {0.5f, 1, 1, 1}, 128, 0},   // tinted
        {{0.5f, 0}, {0.5f, 1}, {1, 1, 1, 1}, 0, 255},// only the blue half, stretched
    };
    for (const auto& c : cases) {
        r.sharedMaterial->mainTextureOffset = c.offset;
        r.sharedMaterial->mainTextureScale = c.scale;
        r.sharedMaterial->color = c.colour;
        const e2e::Image img = Shot();
        ASSERT_TRUE(img.ok());
        const std::uint8_t* left = img.At(img.width / 2 - 40, img.height / 2);
        EXPECT_NEAR(left[0], c.leftR, 3) << c.offset.x << " " << c.scale.x;
        EXPECT_NEAR(left[2], c.leftB, 3) << c.offset.x << " " << c.scale.x;
    }
}

// Far away a finely tiled texture shows its mean colour: the smaller
// levels exist (an incomplete chain samples black) and are the average of
// the ones above, odd sizes included.
TEST_F(RenderFixture, AFarTiledTextureShowsItsMeanColour) {
    MakeCamera();
    auto& o = SceneObject::Create("panel");
    o.transform().SetPosition({0, 0, 3});
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = Mesh::Quad(4.f, 4.f);
    const struct {
        int w, h;
    } sizes[] = {{64, 64}, {48, 20}};
    for (const auto& size : sizes) {
        r.sharedMaterial = Material::Create({1, 1, 1, 1}, Texture::Checker(size.w, size.h, 8, 4, {1, 0, 0, 1}, {0, 0, 1, 1}));
        r.sharedMaterial->lit = false;
        r.sharedMaterial->mainTextureScale = {64, 64};  // far more texels than pixels
        const e2e::Image img = Shot();
        ASSERT_TRUE(img.ok());
        const std::uint8_t* px = img.At(img.width / 2, img.height / 2);
        EXPECT_TRUE(Near(px, 128, 0, 128, 40)) << size.w << "x" << size.h << ": " << int(px[0]) << " " << int(px[1])
                                               << " " << int(px[2]);
    }
}

TEST(GlResourcesTest, OnlyAOneColourBorderSamplesAlikeClampedOrRepeated) {
    auto icon = Texture::Solid({1, 1, 1, 0}, 8, 8);  // a mark on transparency
    icon->SetPixel(3, 4, glm::vec4(1, 0, 0, 1));
    auto gradient = Texture::VerticalGradient(4, 16, {1, 0, 0, 1}, {0, 0, 1, 1});
    auto corner = Texture::Solid({1, 1, 1, 1}, 8, 8);
    corner->SetPixel(7, 7, glm::vec4(0, 0, 0, 1));
    const struct {
        const char* name;
        std::shared_ptr<Texture> texture;
        bool alike;
    } cases[] = {
        {"icon", icon, true},
        {"blob reaching its edge", Texture::RadialGradient(16, {0, 0, 0, 1}, {0, 0, 0, 0}), false},
        {"solid", Texture::Solid({0.2f, 0.4f, 0.6f, 1}, 1, 1), true},
        {"gradient", gradient, false},
        {"one corner differs", corner, false},
    };
    for (const auto& c : cases) EXPECT_EQ(desktop::GlResources::OneColourBorder(*c.texture), c.alike) << c.name;
}

TEST_F(RenderFixture, FarThingsFadeIntoTheFog) {
    MakeCamera({0.8f, 0.8f, 0.8f, 1});
    MakeBox({-2, 0, 5}, {0, 0, 0, 1});
    MakeBox({0, 20, 900}, {0, 0, 0, 1}, false, glm::vec3(200.f));
    engine().Frame(1.0 / 60);
    const e2e::Image img = Shot();
    ASSERT_TRUE(img.ok());
    auto* cam = Camera::main();
    const glm::vec3 near = cam->WorldToScreenPoint({-2, 0, 5});
    const glm::vec3 far = cam->WorldToScreenPoint({0, 20, 900});
    EXPECT_TRUE(Near(img.At(int(near.x), img.height - 1 - int(near.y)), 0, 0, 0));
    const std::uint8_t* fogged = img.At(int(far.x), img.height - 1 - int(far.y));
    EXPECT_TRUE(Near(fogged, 204, 204, 204)) << int(fogged[0]) << " " << int(fogged[1]) << " " << int(fogged[2]);
}

TEST_F(RenderFixture, BlobShadowDarkensTheGroundBelowAndParticlesShow) {
    auto& camObj = MakeCamera();
    camObj.transform().SetPosition({0, 3, 0});
    camObj.transform().SetEulerAngles({30, 0, 0});  // looking down at the ground
    auto& ground = MakeBox({0, -0.5f, 8}, {1, 1, 1, 1}, false, {20, 1, 20});
    (void)ground;
    auto& ball = MakeBox({-1.5f, 0.5f, 6}, {1, 0, 0, 1}, false, glm::vec3(0.4f));
    ball.castBlobShadow = true;
    ball.blobShadowRadius = 0.6f;
    auto& smoke = SceneObject::Create("smoke");
    smoke.transform().SetPosition({1.5f, 1.f, 6});
    auto& ps = smoke.AddComponent<ParticleSystem>();
    ps.speedMin = ps.speedMax = 0.f;
    ps.startSize = ps.endSize = 1.f;
    ps.startColor = ps.endColor = {0, 0, 1, 1};
    engine().Frame(1.0 / 60);
    ps.Emit(5);
    const e2e::Image img = Shot();
    ASSERT_TRUE(img.ok());
    auto* cam = Camera::main();
    auto at = [&](const glm::vec3& w) {
        const glm::vec3 s = cam->WorldToScreenPoint(w);
        return img.At(int(s.x), img.height - 1 - int(s.y));
    };
    // On the ground beside the ball (toward the camera): darker than open ground.
    const std::uint8_t* shadow = at({-1.5f, 0.f, 5.6f});
    const std::uint8_t* open = at({0.f, 0.f, 5.6f});
    EXPECT_TRUE(Near(open, 255, 255, 255));
    EXPECT_LT(shadow[0], 230);
    const std::uint8_t* particle = at({1.5f, 1.f, 6});
    EXPECT_GT(particle[2], 200);
    EXPECT_LT(particle[0], 60);
}

// ---- Opaque interface ------------------------------------------------------
// Opaque rectangles are drawn first without blending when nothing drawn
// before them overlaps them: the picture stays the same, over the world
// too, in the frame in which a panel changes.

// A texture whose left half is clear and right half opaque white.
std::shared_ptr<Texture> HalfClear() {
    auto t = std::make_shared<Texture>(8, 8, glm::vec4(1.f));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) t->SetPixel(x, y, glm::vec4(0.f));
    t->wrap = TextureWrap::Clamp;
    t->mipmaps = false;
    return t;
}

// An opaque white texture with a clear square in its middle.
std::shared_ptr<Texture> ClearMiddle() {
    auto t = std::make_shared<Texture>(8, 8, glm::vec4(1.f));
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) t->SetPixel(x, y, glm::vec4(0.f));
    t->wrap = TextureWrap::Clamp;
    return t;
}

struct Box {
    Rect rect;
    glm::vec4 color;
    std::shared_ptr<const Texture> texture = nullptr;  // none: solid
};

class BoxPainter : public Component {
public:
    std::vector<Box> boxes;
    void OnGUI() override {
        for (const Box& b : boxes) {
            GUIStyle st;
            st.backgroundColor = b.color;
            st.background = b.texture;
            GUI::Box(b.rect, "", st);
        }
    }
};

TEST_F(RenderFixture, OpaqueBoxesKeepTheirPlaceInTheDrawingOrder) {
    const auto opaque = std::make_shared<Texture>(4, 4, glm::vec4(0, 1, 0, 1));
    const struct Case {
        const char* what;
        std::vector<Box> boxes;
        int x, y;     // where to look
        int r, g, b;  // what shows there
        int calls;    // draw calls of the pass
    } cases[] = {
        {"an opaque box over a half-clear one it overlaps stays on top",
         {{{20, 20, 100, 60}, {1, 0, 0, 0.5f}}, {{60, 40, 100, 60}, {0, 0, 1, 1}}}, 80, 50, 0, 0, 255, 1},
        {"a half-clear box over an opaque one blends with it",
         {{{60, 40, 100, 60}, {0, 0, 1, 1}}, {{20, 20, 100, 60}, {1, 0, 0, 0.5f}}}, 80, 50, 128, 0, 128, 2},
        {"an opaque texture over a half-clear box stays on top",
         {{{20, 20, 100, 60}, {1, 0, 0, 0.5f}}, {{60, 40, 100, 60}, {1, 1, 1, 1}, opaque}}, 80, 50, 0, 255, 0, 2},
        {"a small opaque box is not worth a pass of its own: one draw, in order",
         {{{20, 20, 20, 20}, {0, 0, 1, 1}}, {{30, 30, 40, 40}, {1, 0, 0, 0.5f}}}, 35, 35, 128, 0, 128, 1},
        {"a texture with clear pixels shows what is under them",
         {{{20, 20, 200, 100}, {1, 0, 0, 1}}, {{40, 40, 80, 40}, {1, 1, 1, 1}, HalfClear()}}, 50, 60, 255, 0, 0, 2},
        {"and covers it where it is opaque",
         {{{20, 20, 200, 100}, {1, 0, 0, 1}}, {{40, 40, 80, 40}, {1, 1, 1, 1}, HalfClear()}}, 110, 60, 255, 255, 255, 2},
    };
    auto& painter = SceneObject::Create("painter").AddComponent<BoxPainter>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        painter.boxes = c.boxes;
        engine().Frame(1.0 / 60);
        const e2e::Image img = Shot();
        ASSERT_TRUE(img.ok());
        EXPECT_TRUE(Near(img.At(c.x, c.y), c.r, c.g, c.b)) << int(img.At(c.x, c.y)[0]) << ","
                                                           << int(img.At(c.x, c.y)[1]) << ","
                                                           << int(img.At(c.x, c.y)[2]);
        EXPECT_EQ(renderer().drawCalls(), c.calls);
    }
}

// A red wall fills the view; an opaque blue panel of the canvas covers its
// middle. The world at full size and at half (where its picture is
// filtered up to the window).
class PanelOverTheWorld : public e2e::DesktopFixture<::testing::TestWithParam<float>> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            OpenWindow({.width = 320, .height = 200, .antialiasing = true, .renderScale = GetParam()}));
        MakeCamera();
        MakeBox({0, 0, 6}, {1, 0, 0, 1}, false, glm::vec3(40.f, 40.f, 0.1f));
        SceneObject& canvas = ui_factory::MakeCanvas("canvas", {320, 200}, 0.5f);
        group = &canvas.AddComponent<CanvasGroup>();
        // 100 x 60 pixels at (110, 70).
        SceneObject& o = ui_factory::MakeImage("panel", canvas, {0, 0, 1, 1}, {.size = {100, 60}});
        panel = o.GetComponent<Image>();
    }
    void Expect(const char* what, int r, int g, int b) {
        SCOPED_TRACE(what);
        const e2e::Image img = Shot(std::string("panel-") + what + ".png", [this] { engine().Frame(1.0 / 60); });
        ASSERT_TRUE(img.ok());
        const std::uint8_t* mid = img.At(160, 100);
        EXPECT_TRUE(Near(mid, r, g, b, 12)) << int(mid[0]) << "," << int(mid[1]) << "," << int(mid[2]);
        // Just outside each edge, and the corners of the window: the wall.
        for (auto [x, y] : {std::pair{109, 100}, {210, 100}, {160, 69}, {160, 130}, {0, 0}, {319, 199}})
            EXPECT_TRUE(Near(img.At(x, y), 255, 0, 0)) << x << "," << y;
    }
    CanvasGroup* group = nullptr;
    Image* panel = nullptr;
};

TEST_P(PanelOverTheWorld, TheWorldShowsAtOnceWhereThePanelStopsHidingIt) {
    engine().Frame(1.0 / 60);
    Expect("opaque", 0, 0, 255);
    group->alpha = 0.5f;
    Expect("fading", 128, 0, 128);
    group->alpha = 1.f;
    Expect("opaque again", 0, 0, 255);
    panel->texture = ClearMiddle();
    Expect("a texture clear in the middle", 255, 0, 0);
    auto opaque = std::make_shared<Texture>(4, 4, glm::vec4(1.f));
    panel->texture = opaque;
    Expect("an opaque texture", 0, 0, 255);
    opaque->SetPixel(1, 1, glm::vec4(0.f));  // the middle of the panel samples it
    opaque->SetPixel(2, 2, glm::vec4(0.f));
    opaque->SetPixel(1, 2, glm::vec4(0.f));
    opaque->SetPixel(2, 1, glm::vec4(0.f));
    Expect("its middle made clear", 255, 0, 0);
    panel->texture = nullptr;
    panel->fillMethod = FillMethod::Horizontal;
    panel->fillAmount = 0.4f;  // the left 40 pixels
    Expect("partly filled", 255, 0, 0);
    panel->fillMethod = FillMethod::None;
    Expect("filled", 0, 0, 255);
    panel->sceneObject().SetActive(false);
    Expect("hidden", 255, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, PanelOverTheWorld, ::testing::Values(1.f, 0.5f),
                         [](const auto& info) { return info.param == 1.f ? "Full" : "Half"; });

#ifndef NDEBUG
// Debug builds say after which upload a GL error was left, once for each
// place and error.
TEST_F(RenderFixture, AGlErrorIsLoggedOnceForEachPlaceAndError) {
    Log::BeginCapture();
    for (int i = 0; i < 2; ++i) {
        glBindTexture(0x1234, 0);  // not a texture target: GL_INVALID_ENUM
        desktop::CheckGl("a test's bad call");
    }
    desktop::CheckGl("a test's bad call");  // nothing pending now
    const auto lines = Log::EndCapture();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "GL error 0x0500 after a test's bad call"), 1);
}
#endif

}  // namespace
