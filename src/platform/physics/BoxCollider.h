#pragma once
#include "platform/physics/Collider.h"

namespace platform {

// A box of the given size around center (object-local, scaled with the object).
class BoxCollider final : public Collider {
public:
    glm::vec3 size() const { return size_; }
    void SetSize(const glm::vec3& s);

protected:
    ColliderShape Geometry() const override;

private:
    glm::vec3 size_{1.0f};
};

}  // namespace platform
