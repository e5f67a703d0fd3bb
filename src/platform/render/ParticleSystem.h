#pragma once
// ParticleSystem: bursts of simple particles (smoke, sand, splashes).
// Emit(n) spawns n particles at the object's position (within shapeRadius),
// flying along the object's `direction` within a cone of spreadAngle
// degrees at a speed drawn from [speedMin, speedMax]. Each lives a time
// drawn from [lifetimeMin, lifetimeMax] and changes size and colour
// linearly from start to end over its life. Particles live in world space
// and are simulated in scaled time (they stand still in a pause) after
// every LateUpdate, by the RenderScene.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace platform {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.0f;           // current, world units
    glm::vec4 color{1.0f};       // current
    float lifeFraction() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Component {
public:
    float lifetimeMin = 1.0f, lifetimeMax = 1.5f;
    float speedMin = 1.0f, speedMax = 2.0f;
    glm::vec3 direction{0.0f, 1.0f, 0.0f};  // local to the object
    float spreadAngle = 20.0f;              // degrees from direction
    float shapeRadius = 0.0f;               // spawn within a sphere of this radius
    float gravityFactor = 0.0f;             // × gravity (−9.81 on y); negative rises
    float drag = 0.0f;                      // fraction of velocity lost per second
    float startSize = 0.3f, endSize = 0.6f;
    glm::vec4 startColor{1.0f}, endColor{1.0f, 1.0f, 1.0f, 0.0f};
    int maxParticles = 256;                 // emission beyond it is dropped
    std::shared_ptr<Material> material;     // none: the renderer's soft dot
    std::uint32_t seed = 1;                 // same seed, same bursts

    ParticleSystem() = default;
    // A copy has the settings, not the live particles.
    ParticleSystem(const ParticleSystem& other);

    void Emit(int count);
    void Clear() { particles_.clear(); }
    // Advances every particle by dt seconds and removes the dead.
    void Simulate(float dt);
    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    void OnEnable() override;
    void OnDisable() override;

    static constexpr float kGravity = -9.81f;

private:
    std::vector<Particle> particles_;
    std::mt19937 rng_;
    bool seeded_ = false;
    float Uniform(float a, float b);
};

}  // namespace platform
