#pragma once
// The goalkeeper's body: bones, meshes, colliders, the clips and the
// keeper component wired to them.
#include "platform/core/SceneObject.h"

namespace zalvora {
class Goleiro;
}

namespace content {

// Builds the keeper at its spot and returns its component (the ball is wired
// by the caller).
zalvora::Goleiro& BuildKeeper();

}  // namespace content
