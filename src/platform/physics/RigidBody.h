#pragma once
// RigidBody: makes its object (and the colliders on it and below it) move
// under physics.
//
// Forces and torques added during a frame are applied at the next fixed
// step (0.02 s) and then cleared, whether or not the frame that added them
// had a step of its own:
//   Force           velocity change = force × 0.02 ÷ mass
//   Impulse         velocity change = force ÷ mass
//   VelocityChange  velocity change = force
//   Acceleration    velocity change = force × 0.02
// (torques likewise, through the inertia tensor). MovePosition and
// MoveRotation are applied at the next step too: a kinematic body glides
// there during the step, a dynamic one is put there and keeps its velocity.
// Setting the transform by code also moves the body; after each step the
// body writes its pose back to the transform.
//
// The centre of mass is computed from the colliders unless set; it is given
// in the object's local space (unscaled). Angular velocities are in radians
// per second and limited to maxAngularVelocity.
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace platform {

namespace detail {
struct BodyEntry;
}

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Per-axis freeze flags (world axes).
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

class RigidBody final : public Component {
public:
    RigidBody() = default;
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    float mass() const { return mass_; }
    void SetMass(float kg);
    // Linear and angular drag, per second (0 = none).
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool on);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radPerSecond);

    // Velocity of the centre of mass, m/s; angular velocity, rad/s. Setting
    // takes effect at once.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);

    glm::vec3 centerOfMass() const;
    void SetCenterOfMass(const glm::vec3& local);
    // Back to the centre computed from the colliders.
    void ResetCenterOfMass();
    glm::vec3 worldCenterOfMass() const;

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void MovePosition(const glm::vec3& worldPosition);
    void MoveRotation(const glm::quat& worldRotation);

    glm::vec3 position() const;
    glm::quat rotation() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed();  // a setting the world must re-read

    detail::BodyEntry* entry_ = nullptr;  // set while in the world
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    float maxAngularVelocity_ = 7.0f;
    std::optional<glm::vec3> centerOfMass_;  // none: from the colliders
    glm::vec3 computedCenterOfMass_{0.0f};

    // Kept here while the body is out of the world, mirrored while in it.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};

    // Added since the last fixed step, by mode.
    glm::vec3 force_[4] = {};
    glm::vec3 torque_[4] = {};
    std::optional<glm::vec3> movePosition_;
    std::optional<glm::quat> moveRotation_;
};

}  // namespace platform
