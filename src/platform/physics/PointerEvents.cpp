/*
 * Turns a pointer press into OnPointerDown on the object the ray hit, and the release into
 * OnPointerUp. The object waits in pressed_ between the two calls, so the release casts no second
 * ray.
 */
#include "platform/physics/PointerEvents.h"

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace platform {

namespace {
template <typename Fn>
void Send(SceneObject* o, std::string_view step, Fn fn) {
    if (o) o->SendToComponents(step, fn);
}
}  // namespace

void PointerEvents::Pointer(bool& consumed) {
    const InputState& in = Input::state();
    if (in.pointerDown() && !consumed) {
        pressed_.Reset();
        if (Camera* cam = Camera::main()) {
            RaycastHit hit;
            if (Physics::Raycast(cam->ScreenPointToRay(in.pointerPosition()), hit)) {
                SceneObject* target = &hit.collider->sceneObject();
                pressed_ = target;
                consumed = true;
                Send(target, "OnPointerDown", [](Component& c) { c.OnPointerDown(); });
            }
        }
    }
    // Tested after the press, so both going down and up in one call still reach the object in
    // order.
    if (in.pointerUp()) {
        SceneObject* target = pressed_.Get();
        pressed_.Reset();
        Send(target, "OnPointerUp", [](Component& c) { c.OnPointerUp(); });
    }
}

}  // namespace platform
