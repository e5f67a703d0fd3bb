#pragma once
// A headless engine with a canvas to build widgets on, and a stand-in for
// the world's pointer module (it runs after the interface, like the collider
// module) that counts the presses left to the world.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineModule.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiTesting.h"
#include "support/HeadlessDriver.h"

namespace ui_test {

struct WorldPointerProbe : platform::EngineModule {
    int order() const override { return 100; }
    void Pointer(bool& consumed) override {
        if (!platform::Engine::Current()->input().pointerDown()) return;
        if (consumed) ++pressesTakenByInterface;
        else ++pressesForWorld;
    }
    int pressesForWorld = 0;
    int pressesTakenByInterface = 0;
};

struct GuiProbe : platform::Component {
    std::function<void()> draw;
    void OnGUI() override {
        if (draw) draw();
    }
};

inline testing_support::DriverOptions Options(int w = 1280, int h = 800) {
    testing_support::DriverOptions o;
    o.persistentStore = false;
    o.screenWidth = w;
    o.screenHeight = h;
    return o;
}

class UiTest : public ::testing::Test {
protected:
    UiTest() : driver(Options()) {
        canvas = &platform::ui_factory::MakeCanvas("Canvas", {1280, 800}, 0.5f);
        world = &driver.engine().GetModule<WorldPointerProbe>();
    }
    platform::UiModule& ui() { return *platform::UiModule::Get(); }
    // Clicks through the engine's input and runs the frame that sees it.
    void Click(const std::string& name) {
        ASSERT_TRUE(platform::ui_testing::Click(name)) << name;
        driver.Step();
    }

    testing_support::HeadlessDriver driver;
    platform::SceneObject* canvas = nullptr;
    WorldPointerProbe* world = nullptr;
};

}  // namespace ui_test
