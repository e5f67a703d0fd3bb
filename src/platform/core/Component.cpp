/*
 * Guards a component's lifecycle hooks with flags, so that a repeated request does nothing.
 * SetEnabled routes a change into RunEnable or RunDisable, and the sequence calls go to the
 * engine's scheduler.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Guarded.h"
#include "platform/core/SceneObject.h"

namespace platform {

Component::~Component() = default;

void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // In these states only the flag changes. While a scene is being built, for instance, the
    // engine runs the enable steps of active objects once the builder has returned.
    if (!owner_ || destroyRequested_ || !awakeCalled_ || owner_->engine_->building() || !owner_->activeInHierarchy())
        return;
    if (on) {
        // RunStarts clears its pending mark and skips disabled components, so one enabled later
        // needs the mark set again to get its Start.
        owner_->engine_->NoteStartPending();
        RunEnable();
    } else {
        RunDisable();
    }
}

void Component::RunAwake() {
    if (awakeCalled_) return;
    awakeCalled_ = true;
    GuardedCall("Awake", name(), [this] { Awake(); });
}

void Component::RunEnable() {
    if (!enabled_ || enableCalled_ || destroyRequested_ || !owner_->activeInHierarchy()) return;
    // Set before the hook runs: if OnEnable disables its own component, RunDisable finds the flag
    // set and OnDisable still follows.
    enableCalled_ = true;
    GuardedCall("OnEnable", name(), [this] { OnEnable(); });
}

void Component::RunDisable() {
    if (!enableCalled_) return;
    enableCalled_ = false;
    GuardedCall("OnDisable", name(), [this] { OnDisable(); });
}

void Component::RunDestroy() {
    if (!awakeCalled_) return;
    awakeCalled_ = false;  // OnDestroy at most once
    GuardedCall("OnDestroy", name(), [this] { OnDestroy(); });
}

bool Component::IsActiveAndEnabled() const {
    return owner_ && enabled_ && !destroyRequested_ && owner_->activeInHierarchy();
}

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
bool Component::CompareTag(const std::string& tag) const { return owner_->CompareTag(tag); }

SequenceHandle Component::StartSequence(Sequence sequence) {
    return owner_->engine_->sequences().Start(*this, std::move(sequence));
}

void Component::StopSequence(const SequenceHandle& handle) {
    if (handle) owner_->engine_->sequences().Stop(handle.id());
}

void Component::StopAllSequences() { owner_->engine_->sequences().StopAllOf(*this); }

}  // namespace platform
