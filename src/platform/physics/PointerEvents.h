#pragma once
// Pointer presses on colliders (frame step 5). When the pointer goes down
// and no earlier module (the interface) took the press, a ray from the main
// camera through the pointer picks the nearest collider; the components of
// that collider's object get OnPointerDown. When the pointer goes up, the
// same object's components get OnPointerUp, wherever the pointer is then
// (unless the object has been deactivated or destroyed meanwhile). Both go
// to enabled and disabled components alike.
#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"

namespace platform {

class SceneObject;

class PointerEvents final : public EngineModule {
public:
    int order() const override { return module_order::kPointerEvents; }
    void Pointer(bool& consumed) override;
    void OnSceneUnloaded() override { pressed_.Reset(); }

    SceneObject* pressed() const { return pressed_.Get(); }

private:
    Ref<SceneObject> pressed_;
};

}  // namespace platform
