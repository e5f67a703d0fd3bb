#pragma once
// A subsystem plugged into the engine's frame (physics, pointer routing,
// animation, interface, renderer, audio mirror...). The core knows nothing
// of what a module does; it only calls these hooks at fixed points of the
// frame (see Engine::Frame). Modules are called in ascending order().
#include <glm/glm.hpp>

namespace platform {

class SceneObject;

// Where the engine's modules run within every hook, lowest first; modules
// of equal order run in the order they were added. One list, so that how
// they depend on one another reads in one place. A module of the layers
// above keeps the default (kDefault) unless it needs a place of its own.
namespace module_order {
inline constexpr int kDefault = 0;
inline constexpr int kPhysics = 0;          // PhysicsWorld: the fixed steps
inline constexpr int kRenderScene = 50;     // RenderScene: particles advance after LateUpdate
inline constexpr int kUi = 50;              // UiModule: widgets take a press before the colliders
inline constexpr int kAudioListener = 90;   // OpenAlListener: the listener moves before the sources
inline constexpr int kAudio = 100;          // AudioSystem: sends the sources after the other modules
inline constexpr int kPointerEvents = 100;  // PointerEvents: colliders get what the widgets left
inline constexpr int kRenderer = 900;       // GlRenderer: after every module that prepares draw data
inline constexpr int kScreenCapture = 1000000;  // ScreenCaptureQueue: after every other Present
}  // namespace module_order

class EngineModule {
public:
    virtual ~EngineModule() = default;
    // Lower runs first within every hook (see module_order).
    virtual int order() const { return module_order::kDefault; }

    // Step 1: the old scene's objects have been destroyed / the new one built.
    virtual void OnSceneUnloaded() {}
    virtual void OnSceneLoaded() {}
    // Step 4, once per fixed step of dt seconds (scaled time).
    virtual void FixedStep(float dt) { (void)dt; }
    // Step 4, after the last fixed step of the frame (also when there was none).
    virtual void AfterPhysics() {}
    // Step 5: pointer routing. A module that takes the press sets consumed;
    // later modules see consumed == true and should leave the press alone.
    virtual void Pointer(bool& consumed) { (void)consumed; }
    // Step 8: sample animations with the scaled delta.
    virtual void Animate(float delta) { (void)delta; }
    // Step 9b: after every LateUpdate (audio mirroring, particles...).
    virtual void AfterLateUpdate(float delta) { (void)delta; }
    // Step 10: draw the world and the retained interface, then open and close
    // the immediate-mode GUI pass around the components' OnGUI.
    virtual void Render() {}
    virtual void BeginGui() {}
    virtual void EndGui() {}
    // Step 12, after deferred destroys: present the frame.
    virtual void Present() {}
};

}  // namespace platform
