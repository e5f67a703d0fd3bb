#pragma once
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Graphic;

// An on/off switch. A click or a submit flips it; onValueChanged is raised
// with the new state whenever it changes, except through SetIsOnWithoutNotify.
// Its graphic (the checkmark) is shown only while it is on.
class Toggle final : public Selectable {
public:
    Event<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Awake() override { SyncGraphic(); }
    void OnPointerClick() override { SetIsOn(!isOn_); }
    void OnSubmit() override { SetIsOn(!isOn_); }

private:
    void SyncGraphic();
    bool isOn_ = true;
};

}  // namespace platform
