/*
 * Registers enabled renderers with the RenderScene, gives a renderer a private material on demand
 * and computes its world box.
 */
#include "platform/render/MeshRenderer.h"

#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderScene.h"

namespace platform {

// ownsMaterial_ is left out on purpose: were it copied as true, material() would hand out the
// original's material as the copy's own.
MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Component(o),
      mesh(o.mesh),
      sharedMaterial(o.sharedMaterial),
      castBlobShadow(o.castBlobShadow),
      blobShadowRadius(o.blobShadowRadius) {}

Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *sharedMaterial;
}

void MeshRenderer::WorldBounds(glm::vec3& mn, glm::vec3& mx) const {
    if (!mesh || mesh->positions.empty()) {
        mn = mx = transform().position();
        return;
    }
    const glm::mat4 m = transform().localToWorldMatrix();
    const glm::vec3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
    // Starts inverted, so the first corner replaces both limits.
    mn = glm::vec3(std::numeric_limits<float>::max());
    mx = -mn;
    // Bits of i choose x, y and z: i = 5 is (hi.x, lo.y, hi.z). Rotation can make any corner the
    // outermost.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const glm::vec3 w(m * glm::vec4(c, 1.0f));
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
}

void MeshRenderer::OnEnable() { RenderScene::Get().Add(*this); }

void MeshRenderer::OnDisable() {
    if (auto* s = RenderScene::Find()) s->Remove(*this);
}

}  // namespace platform
