/*
 * Start launches a sequence that waits, shrinks the object frame by frame, then destroys it.
 */
#include "content/VanishAfter.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace content {

void VanishAfter::Start() { StartSequence(Vanish()); }

platform::Sequence VanishAfter::Vanish() {
    co_await platform::Seconds(seconds);
    const glm::vec3 full = transform().localScale();
    for (float t = 0; t < shrinkSeconds; t += platform::Time::deltaTime()) {
        // Factors apply to the starting scale, so they don't compound: 0.3 of 0.6 seconds gives
        // half, and 0.05 is the floor.
        transform().SetLocalScale(full * std::max(0.05f, 1.0f - t / shrinkSeconds));
        co_await platform::NextFrame();
    }
    platform::SceneObject::Destroy(sceneObject());
}

}  // namespace content
