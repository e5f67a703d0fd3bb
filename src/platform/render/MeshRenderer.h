#pragma once
// MeshRenderer: draws a mesh with a material at its object's transform.
//
// sharedMaterial may be used by many renderers. material() gives this
// renderer its own copy the first time it is called (later calls return
// that copy), so changing e.g. its texture offset touches this renderer
// only. A renderer is drawn while enabled on an active object; the
// RenderScene lists them for the backend.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

class MeshRenderer : public Component {
public:
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Material> sharedMaterial;
    // A soft round shadow on the ground below the object (the renderer
    // draws it as a dark blob of this radius, in world units).
    bool castBlobShadow = false;
    float blobShadowRadius = 0.5f;

    MeshRenderer() = default;
    // A copy shares the original's material until its own material() call.
    MeshRenderer(const MeshRenderer& other);

    // This renderer's own material (copied from sharedMaterial on first
    // use; a default material when there is none).
    Material& material();
    bool ownsMaterial() const { return ownsMaterial_; }

    // World-space bounds of the mesh's box (centre and extents), for culling.
    void WorldBounds(glm::vec3& min, glm::vec3& max) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool ownsMaterial_ = false;
};

}  // namespace platform
