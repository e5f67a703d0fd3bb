// One frame of an interface screen: 40 retained widgets laid out and
// recorded, plus an immediate-mode pass of 10 labels under a GUI matrix.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GUI.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiModule.h"
#include "support/HeadlessDriver.h"

using namespace platform;
using namespace platform::ui_factory;

namespace {

// Each OnGUI call draws a number and four marks, every one after its shadow: 2 + 4 * 2 = 10
// labels. The number moves on with each call, so this pass is not given the same text twice
// running.
struct TenLabels : Component {
    std::shared_ptr<GUISkin> skin;
    int frame = 0;
    void OnGUI() override {
        // Skin and matrix are static members of GUI, not arguments of Label, so they have to be
        // set before the first label.
        GUI::skin = skin;
        // Fits a 1280 x 800 area into the 1920 x 1080 screen of Options: 1080 / 800 = 1.35, and
        // (1920 - 1280 * 1.35) / 2 = 96 centres it. The translation is the outer step, so the 96
        // is not scaled; x = 640 lands on 96 + 864 = 960, the middle of the screen.
        GUI::matrix = glm::scale(glm::translate(glm::mat4(1.f), {96, 0, 0}), {1.35f, 1.35f, 1});
        // Raised before both labels, so that the shadow and the number over it show the same
        // value.
        ++frame;
        GUI::Label(Rect(0, 24, 1280, 150), std::to_string(frame % 30), "golsSombra");
        GUI::Label(Rect(0, 24, 1280, 150), std::to_string(frame % 30), "gols");
        for (int i = 0; i < 4; ++i) {
            const Rect r(10, 30.f + 60.f * static_cast<float>(i), 20, 50);
            GUI::Label(r, i < 2 ? "0" : "X", "chancesSombra");
            GUI::Label(r, i < 2 ? "0" : "X", i < 2 ? "chances" : "chancesX");
        }
    }
};

// 40 widgets: 8 buttons with labels (16), 10 labels, 6 images (2 filled),
// 2 toggles with checkmark and caption (6), an input field (3), panels (2).
Text* BuildScreen(testing_support::HeadlessDriver& driver) {
    SceneObject& canvas = MakeCanvas("Canvas", {1280, 800}, 0.5f);
    SceneObject& panel = MakePanel("panel", canvas, {0, 0, 0, 0.6f});
    SceneObject& inner = MakePanel("inner", panel);
    // Two rows of four: x runs -300, -100, 100, 300 and y is 150, then 50. Buttons 180 wide at
    // steps of 200 leave gaps of 20.
    for (int i = 0; i < 8; ++i)
        MakeButton("button" + std::to_string(i), inner, "Leaderboards",
                   {{0.5f, 0.5f}, {-300.f + 200.f * static_cast<float>(i % 4), 150.f - 100.f * static_cast<float>(i / 4)},
                    {180, 60}});
    Text* clock = nullptr;
    for (int i = 0; i < 10; ++i) {
        SceneObject& t = MakeText("label" + std::to_string(i), inner,
                                  "Watch a short video completely\nand get 5 extra attempts", 22,
                                  {{0.f, 1.f}, {20, -20.f - 40.f * static_cast<float>(i)}, {400, 40}});
        // The first label is handed back for BM_UiFrameClockText to change. It belongs to the
        // scene, so the caller must not delete it.
        if (i == 0) clock = t.GetComponent<Text>();
    }
    for (int i = 0; i < 6; ++i) {
        SceneObject& img = MakeImage("image" + std::to_string(i), inner, {1, 1, 1, 1},
                                     {{1.f, 0.f}, {-20, 20.f + 70.f * static_cast<float>(i)}, {60, 60}});
        // One straight and one radial fill, both stopped at 0.4, so that partly filled images are
        // measured beside the four left as made.
        if (i < 2) {
            auto* im = img.GetComponent<Image>();
            im->fillMethod = i == 0 ? FillMethod::Horizontal : FillMethod::Radial360;
            im->fillAmount = 0.4f;
        }
    }
    MakeToggle("audio", inner, "Audio", {{0.5f, 0.f}, {-100, 80}, {40, 40}});
    MakeToggle("eco", inner, "Save Battery", {{0.5f, 0.f}, {100, 80}, {40, 40}});
    MakeInputField("name", inner, "Insert your name", 20, {{0.5f, 0.f}, {0, 160}, {400, 50}});

    auto skin = std::make_shared<GUISkin>();
    GUIStyle big;
    big.fontSize = 80;
    big.bold = true;
    big.alignment = TextAnchor::UpperCenter;
    skin->Add("gols", big);
    skin->Add("golsSombra", big).contentOffset = {3, 3};
    GUIStyle small;
    small.fontSize = 40;
    skin->Add("chances", small);
    skin->Add("chancesX", small);
    skin->Add("chancesSombra", small).contentOffset = {2, 2};
    // The skin is handed over before the steps below, as OnGUI reads it whenever it runs.
    SceneObject::Create("hud").AddComponent<TenLabels>().skin = skin;
    driver.Step(2);  // Start, first layout, glyphs in the atlas
    return clock;
}

// A change of screen size here also needs a new scale and offset in TenLabels::OnGUI, which are
// written for 1920 x 1080.
testing_support::DriverOptions Options() {
    testing_support::DriverOptions o;
    o.persistentStore = false;
    o.screenWidth = 1920;
    o.screenHeight = 1080;
    return o;
}

// The whole engine frame (pointer routing, layout, recording, GUI pass).
void BM_UiFrame(benchmark::State& state) {
    testing_support::HeadlessDriver driver(Options());
    // Built before the loop, so that making the widgets and the two warming steps stay out of the
    // measured time.
    BuildScreen(driver);
    for (auto _ : state) driver.Step();
    // Read once after the loop: the counters give the list sizes left by the last frame, not an
    // average.
    state.counters["canvas_cmds"] = static_cast<double>(UiModule::Get()->canvasDrawList().size());
    state.counters["gui_cmds"] = static_cast<double>(UiModule::Get()->guiDrawList().size());
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

// The same with one label changing every frame (a running clock): one re-layout.
void BM_UiFrameClockText(benchmark::State& state) {
    testing_support::HeadlessDriver driver(Options());
    Text* clock = BuildScreen(driver);
    int t = 0;
    for (auto _ : state) {
        // Runs from 01:11 to 01:59, then 01:10. The offset of 10 keeps two digits, so the text
        // stays five characters long while differing from the frame before.
        clock->text = "01:" + std::to_string(10 + (++t % 50));
        driver.Step();
    }
}
BENCHMARK(BM_UiFrameClockText)->Unit(benchmark::kMicrosecond);

// Layout and recording of the retained widgets alone.
void BM_CanvasLayout(benchmark::State& state) {
    testing_support::HeadlessDriver driver(Options());
    BuildScreen(driver);
    UiModule& ui = *UiModule::Get();
    // No Step here, so the frame loop does not run between passes. DoNotOptimize keeps the
    // otherwise unused size from being dropped.
    for (auto _ : state) benchmark::DoNotOptimize(ui.BuildCanvasDrawList().size());
}
BENCHMARK(BM_CanvasLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
