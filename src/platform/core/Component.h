#pragma once
// Component: a piece of behaviour attached to a SceneObject.
//
// The engine calls the steps below; a component overrides the ones it needs
// (Update, LateUpdate and OnGUI reach only types that override them).
// Within one step, components run in object creation order, then in the
// order they were added to their object. See Engine::Frame for the order of
// the steps within a frame.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace platform {

class SceneObject;
class Transform;
class Engine;
struct Collision;  // defined by the physics layer
class Collider;    // defined by the physics layer

class Component : public Entity {
public:
    Component() = default;
    // Copying a component (template instantiation) copies its fields, never
    // its place in the scene: the copy starts unattached and not yet awake.
    Component(const Component& other) : Entity(other), enabled_(other.enabled_), steps_(other.steps_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    // ---- Steps ---------------------------------------------------------
    // Awake: once, when the component first exists on an object that is
    // active in the hierarchy. Objects built by a scene builder get it after
    // the builder returns, so fields set by the builder are already in
    // place. Other components may not have had their Awake yet; do not rely
    // on their state. May create objects, start sequences, change fields.
    virtual void Awake() {}
    // OnEnable: after Awake, and each time the component becomes enabled
    // while its object is active in the hierarchy.
    virtual void OnEnable() {}
    // OnDisable: when the component is disabled, its object deactivated,
    // or a destroy is requested (so it leaves physics, audio... at once).
    virtual void OnDisable() {}
    // Start: once, before the first Update the component receives (frame
    // step 3). Every Awake of the scene has run by then. Deferred while the
    // component is disabled.
    virtual void Start() {}
    // Update: every frame while enabled and active (frame step 6).
    virtual void Update() {}
    // LateUpdate: every frame after every Update and the sequences (step 9).
    virtual void LateUpdate() {}
    // OnGUI: once per frame in the immediate-mode GUI pass (step 10). Only
    // drawing calls belong here; it runs after the world has been rendered.
    virtual void OnGUI() {}
    // OnDestroy: once, when the component is finally destroyed (end of the
    // frame in which Destroy was asked, or a scene unload). Only if Awake ran.
    // No further step follows; references to it read none afterwards.
    virtual void OnDestroy() {}
    // OnApplicationPause: the application lost (true) or regained (false)
    // the foreground. Runs on every awake component, enabled or not.
    virtual void OnApplicationPause(bool paused) { (void)paused; }

    // World hooks, called by the physics and pointer layers after their step,
    // to enabled and disabled components alike of active objects.
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    // The pointer went down on this object's collider (frame step 5).
    virtual void OnPointerDown() {}
    // The pointer went up after a press on this object, wherever it is now.
    virtual void OnPointerUp() {}

    // ---- State -----------------------------------------------------------
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    bool CompareTag(const std::string& tag) const;

    template <typename T> T* GetComponent() const;

    // ---- Sequences -------------------------------------------------------
    // Runs the sequence on this component: its first step runs at once. The
    // sequence ends when this component is destroyed or its object
    // deactivated; it goes on while the component is merely disabled.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(const SequenceHandle& handle);
    void StopAllSequences();

    bool awakeCalled() const { return awakeCalled_; }
    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class SceneObject;
    friend class Engine;
    friend class SequenceScheduler;

    // The lifecycle steps as the engine runs them, each only when due and
    // each guarded (see GuardedCall): Awake once; OnEnable when enabled on
    // an active object and not yet enabled; OnDisable after an OnEnable;
    // OnDestroy once, only after Awake.
    void RunAwake();
    void RunEnable();
    void RunDisable();
    void RunDestroy();

    SceneObject* owner_ = nullptr;  // the owning object outlives its components
    bool enabled_ = true;
    bool awakeCalled_ = false;
    bool startCalled_ = false;
    bool enableCalled_ = false;  // OnEnable has run and no OnDisable since
    bool destroyRequested_ = false;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    Cloner cloner_ = nullptr;  // set by AddComponent; copies the concrete type
    // Which of Update, LateUpdate, OnGUI the concrete type overrides (set by
    // AddComponent): the engine calls only those, like a script engine that
    // calls only the methods a script has.
    enum StepBits : std::uint8_t { kUpdateStep = 1, kLateUpdateStep = 2, kGuiStep = 4, kAllSteps = 7 };
    std::uint8_t steps_ = kAllSteps;
    std::uint64_t stepOrder_ = 0;  // attach order, for the engine's step lists
    // Ids of the sequences started on this component (some may have ended),
    // so that stopping them all does not search every sequence. Not copied.
    mutable std::vector<std::uint64_t> sequenceIds_;
};

namespace detail {
// True unless T (or a base between it and Component) certainly leaves the
// step as Component's empty one. Anything unclear (a private override, an
// overload) counts as overridden, so the step is called.
#define ZALVORA_STEP_OVERRIDE_TRAIT(Name, Step)                                                         \
    template <typename T, typename = void> struct Name : std::true_type {};                            \
    template <typename T>                                                                              \
    struct Name<T, std::enable_if_t<std::is_same_v<decltype(&T::Step), void (Component::*)()>>>        \
        : std::false_type {};
ZALVORA_STEP_OVERRIDE_TRAIT(OverridesUpdate, Update)
ZALVORA_STEP_OVERRIDE_TRAIT(OverridesLateUpdate, LateUpdate)
ZALVORA_STEP_OVERRIDE_TRAIT(OverridesOnGUI, OnGUI)
#undef ZALVORA_STEP_OVERRIDE_TRAIT

template <typename T> constexpr std::uint8_t StepsOf() {
    return static_cast<std::uint8_t>((OverridesUpdate<T>::value ? 1 : 0) | (OverridesLateUpdate<T>::value ? 2 : 0) |
                                     (OverridesOnGUI<T>::value ? 4 : 0));
}
}  // namespace detail

}  // namespace platform
