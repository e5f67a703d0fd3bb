#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace platform {

Component::~Component() = default;

void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (!owner_ || destroyRequested_ || !awakeCalled_ || owner_->engine_->building() || !owner_->activeInHierarchy())
        return;
    if (on) owner_->engine_->NoteStartPending();
    if (on && !enableCalled_) {
        enableCalled_ = true;
        OnEnable();
    } else if (!on && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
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
