#pragma once
// Whether numbers can be given to Bullet: a NaN or an infinity set by code
// would spread through the whole world at the next step.
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform::detail {

inline bool Finite(float f) { return std::isfinite(f); }
inline bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(const glm::quat& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

}  // namespace platform::detail
