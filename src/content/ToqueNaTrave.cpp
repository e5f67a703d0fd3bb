/*
 * Latches tocou when the ball hits a PecaDaTrave; later contacts with other objects leave it set.
 */
#include "content/ToqueNaTrave.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collision.h"

namespace content {

void ToqueNaTrave::OnCollisionEnter(const platform::Collision& collision) {
    if (collision.gameObject && collision.gameObject->GetComponent<PecaDaTrave>()) tocou = true;
}

}  // namespace content
