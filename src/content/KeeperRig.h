#pragma once
// The goalkeeper's body: bones, meshes, colliders, the clips and the
// keeper component wired to them.
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace zalvora {
class Goleiro;
}

namespace content {

// The bones the clips move, under a keeper's root.
struct KeeperLook {
    platform::Transform* corpo;
    platform::Transform* coluna;
    platform::Transform* ombroEsquerdo;
    platform::Transform* ombroDireito;
    platform::Transform* maoEsquerda;
    platform::Transform* maoDireita;
};

// The keeper's bones and meshes under root, with nothing that moves them:
// the keeper's own body, and the look-alike the goals' replay moves.
KeeperLook BuildKeeperLook(platform::SceneObject& root);

// Builds the keeper at its spot and returns its component (the ball is wired
// by the caller).
zalvora::Goleiro& BuildKeeper();

}  // namespace content
