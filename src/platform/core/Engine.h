#pragma once
// The engine: owns the scene's objects, the clock, input, the store, the
// sequences and the plugged-in modules, and runs one frame at a time.
//
// One frame (Frame()), top to bottom:
//   1. apply a scene load requested during the previous frame
//   2. read input for this frame
//   3. Start of every component that has not had it yet
//   4. physics: fixed steps of 0.02 s from the scaled-delta accumulator
//   5. pointer events (interface widgets first, then colliders)
//   6. Update
//   7. resume sequences waiting for the next frame or for seconds
//   8. sample animations
//   9. LateUpdate (then modules' AfterLateUpdate)
//  10. render the world, the retained interface, then the OnGUI passes
//  11. resume sequences waiting for the end of the frame
//  12. apply deferred destroys; present
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/EngineModule.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SequenceScheduler.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/store/KeyValueStore.h"

namespace platform {

struct EngineConfig {
    std::string dataDir;       // empty: no files at all (memory store, no log file)
    int screenWidth = 1280;
    int screenHeight = 800;
    bool logToStderr = true;
    std::string storeFileName = "store.db";
};

// How far, in pixels from each edge, the screen may be hidden (a camera
// notch, rounded corners): the interface keeps inside the rest.
struct ScreenInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};

struct SceneInfo {
    int index = -1;
    std::string name;
};

class Engine {
public:
    // Only one engine may live at a time: a second one is refused with a
    // std::logic_error, in every build.
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process, or none.
    static Engine* Current();
    // The engine of this process for code that cannot work without one
    // (time, scenes, objects, input, the store): throws a std::logic_error
    // that says so when none is running, rather than crashing.
    static Engine& Get();

    // Runs one frame; wallDelta is the wall time since the previous frame.
    void Frame(double wallDelta);

    // ---- Scenes -----------------------------------------------------------
    using SceneBuilder = std::function<void()>;
    void RegisterScene(int index, const std::string& name, SceneBuilder builder);
    // Requests a load; it is applied at the start of the next frame.
    bool LoadScene(int index);
    bool LoadScene(const std::string& name);
    SceneInfo activeScene() const { return active_; }
    bool sceneLoadPending() const { return pendingLoad_ >= 0; }
    // True while a scene builder runs (creation steps are deferred). A
    // builder that throws is logged ("exception in scene builder of
    // '<name>': ..."); the scene stays as far as it was built and its
    // objects get their creation steps as usual.
    bool building() const { return building_; }

    // ---- Objects ----------------------------------------------------------
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    std::size_t ObjectCount() const { return objects_.size(); }

    // ---- Services ----------------------------------------------------------
    TimeState& time() { return time_; }
    InputState& input() { return input_; }
    KeyValueStore& store() { return store_; }
    SequenceScheduler& sequences() { return sequences_; }
    const EngineConfig& config() const { return config_; }

    // Modules: one per type, created on first use and kept for the engine's life.
    template <typename T> T& GetModule() {
        if (T* found = FindModule<T>()) return *found;
        auto m = std::make_unique<T>();
        T& ref = *m;
        AddModule(ModuleSlot<T>(), std::move(m));
        return ref;
    }
    template <typename T> T* FindModule() {
        const std::size_t slot = ModuleSlot<T>();
        return slot < modules_.size() ? static_cast<T*>(modules_[slot].get()) : nullptr;
    }
    // Adds an externally made module (a backend with constructor arguments).
    template <typename T> T& InstallModule(std::unique_ptr<T> m) {
        T& ref = *m;
        AddModule(ModuleSlot<T>(), std::move(m));
        return ref;
    }

    // Drops the module of this type, if any (a backend rebuilding its part
    // after losing its device). Not from inside a module's hook.
    template <typename T> void RemoveModule() { RemoveModule(ModuleSlot<T>()); }

    // ---- Application state --------------------------------------------------
    void RequestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    int targetFrameRate() const { return targetFps_; }
    void SetTargetFrameRate(int fps) { targetFps_ = fps; }
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    void SetScreenSize(int w, int h) {
        screenW_ = w;
        screenH_ = h;
    }
    // Set by the backend with the size; none by default.
    void SetSafeInsets(const ScreenInsets& insets) { safeInsets_ = insets; }
    const ScreenInsets& safeInsets() const { return safeInsets_; }
    void ReportPause(bool paused);
    bool paused() const { return paused_; }

    // Writes the store (also done when the engine shuts down normally).
    bool SaveStore() { return store_.Save(); }

    // ---- Used by SceneObject -----------------------------------------------
    SceneObject& NewObject(const std::string& name);
    void QueueDestroy(SceneObject& o) { destroyQueue_.push_back(&o); }
    void QueueDestroy(Component& c) { componentDestroyQueue_.push_back(&c); }

private:
    friend class SceneObject;
    friend class Component;

    // A small number for each module type, handed out on its first lookup:
    // modules are looked up many times a frame, and a type's name is slow to
    // hash and compare.
    static std::size_t NextModuleSlot();
    template <typename T> static std::size_t ModuleSlot() {
        static const std::size_t slot = NextModuleSlot();
        return slot;
    }
    void AddModule(std::size_t slot, std::unique_ptr<EngineModule> m);
    void RemoveModule(std::size_t slot);
    void ApplySceneLoad();
    void ApplyDestroys();
    void RunStarts();
    // fn on the components of every live object, through SendToComponents.
    template <typename Fn> void SendToAllComponents(std::string_view step, Fn&& fn);
    template <typename Fn> void ForEachModule(Fn&& fn);

    // Per-step lists of the components that have the step (Update,
    // LateUpdate, OnGUI), in object creation order then attach order, so
    // that a step visits only those. Components attached during a step are
    // merged in after it; destroyed ones leave before they are freed.
    enum StepIndex { kUpdateList, kLateUpdateList, kGuiList, kStepLists };
    struct StepEntry {
        Component* component;
        std::uint64_t objectOrder;
        std::uint64_t componentOrder;
        bool operator<(const StepEntry& o) const {
            return objectOrder != o.objectOrder ? objectOrder < o.objectOrder : componentOrder < o.componentOrder;
        }
    };
    void RegisterSteps(Component& c);
    static void InsertStep(std::vector<StepEntry>& list, const StepEntry& e);
    void PurgeDestroyedSteps();
    template <typename Fn> void RunStep(StepIndex step, Fn&& fn);
    void NoteStartPending() { startPending_ = true; }
    void NoteDestroyRequested() { purgeSteps_ = freeObjects_ = true; }

    EngineConfig config_;
    TimeState time_;
    InputState input_;
    KeyValueStore store_;
    SequenceScheduler sequences_;

    std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order
    std::uint64_t nextCreation_ = 1;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<StepEntry> steps_[kStepLists];
    std::vector<StepEntry> pendingSteps_[kStepLists];
    bool inStep_ = false;
    bool purgeSteps_ = false;
    bool freeObjects_ = false;  // some object was marked destroyed since the last free
    bool startPending_ = true;  // some component may still need its Start
    std::uint64_t nextComponentOrder_ = 1;

    struct SceneEntry {
        int index;
        std::string name;
        SceneBuilder builder;
    };
    std::vector<SceneEntry> scenes_;
    int pendingLoad_ = -1;  // index into scenes_
    SceneInfo active_;
    bool building_ = false;
    // Frames left after a scene load whose end hands freed heap back to
    // the system (their first draws compile and upload, then free).
    int trimFrames_ = 0;

    std::vector<std::unique_ptr<EngineModule>> modules_;  // by ModuleSlot; null where none
    std::vector<EngineModule*> moduleOrder_;
    std::vector<EngineModule*> moduleSnapshot_;

    bool quit_ = false;
    bool paused_ = false;
    int targetFps_ = 60;
    int screenW_ = 1280, screenH_ = 800;
    ScreenInsets safeInsets_;
};

// Static scene access for game code.
class SceneManager {
public:
    static void LoadScene(int index);
    static void LoadScene(const std::string& name);
    static SceneInfo GetActiveScene();
};

}  // namespace platform
