#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
//
// Space is left-handed: +x right, +y up, +z forward for an unrotated object.
// Euler angles are degrees, applied roll (z), then pitch (x), then yaw (y);
// a positive pitch tilts the forward axis down. Read back, each angle lies
// in [0, 360).
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace platform {

class Transform final : public Component {
public:
    // Local values, relative to the parent (the world for a root object).
    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        stamp_.Renew();
    }
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        stamp_.Renew();
    }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        stamp_.Renew();
    }
    glm::vec3 localEulerAngles() const { return ToEuler(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& e) {
        localRotation_ = FromEuler(e);
        stamp_.Renew();
    }

    // Renewed by every write of the local values, and never the same for
    // two transforms: a transform whose stamp is as seen before has not been
    // set since (a write may still have left the same values). Scene objects
    // are used by one thread at a time, as the rest of the scene.
    std::uint64_t stamp() const { return stamp_.value; }

    // World values.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const { return ToEuler(rotation()); }
    void SetEulerAngles(const glm::vec3& e) { SetRotation(FromEuler(e)); }
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    // Local (of this transform) <-> world.
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const {
        return glm::inverse(rotation()) * world;
    }

    Transform* parent() const;

    // Euler helpers (degrees, roll-pitch-yaw order as above).
    static glm::quat FromEuler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& q);

private:
    struct Stamp {
        static std::uint64_t Next() {
            static std::uint64_t last = 0;
            return ++last;
        }
        std::uint64_t value = Next();
        Stamp() = default;
        Stamp(const Stamp&) : value(Next()) {}
        Stamp& operator=(const Stamp&) {
            Renew();
            return *this;
        }
        void Renew() { value = Next(); }
    };

    // The world matrix, rebuilt only when this transform or one above it
    // has been written since: the physics, the renderer and the game ask
    // for the same objects' places many times a frame.
    const glm::mat4& WorldMatrix() const;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Stamp stamp_;

    struct WorldCache {
        glm::mat4 matrix{1.0f};
        std::uint64_t ownStamp = 0;  // stamps start at 1: 0 is never built
        std::uint64_t parentVersion = 0;  // of the parent's matrix it was built on; 0: none
        std::uint64_t version = 0;  // a new stamp at every rebuild
    };
    mutable WorldCache world_;
};

}  // namespace platform
