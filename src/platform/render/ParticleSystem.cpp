/*
 * Emits particles in a cone and moves, fades and removes them over time. Emit appends to
 * particles_ up to maxParticles, and Simulate ages that list and drops the expired, which makes
 * room for later bursts. Random values come from one generator seeded once, so the order of the
 * draws decides what a given seed produces.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderScene.h"

namespace platform {

// Copies the settings only, not the live particles or the state of the generator.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o),
      lifetimeMin(o.lifetimeMin),
      lifetimeMax(o.lifetimeMax),
      speedMin(o.speedMin),
      speedMax(o.speedMax),
      direction(o.direction),
      spreadAngle(o.spreadAngle),
      shapeRadius(o.shapeRadius),
      gravityFactor(o.gravityFactor),
      drag(o.drag),
      startSize(o.startSize),
      endSize(o.endSize),
      startColor(o.startColor),
      endColor(o.endColor),
      maxParticles(o.maxParticles),
      material(o.material),
      seed(o.seed) {}

float ParticleSystem::Uniform(float a, float b) {
    if (b < a) std::swap(a, b);
    return UniformFloatClosed(rng_, a, b);
}

void ParticleSystem::Emit(int count) {
    if (!seeded_) {  // at the first burst, so that a seed set after creation counts
        rng_.seed(seed);
        seeded_ = true;
    }
    // With maxParticles 100 and 90 alive, Emit(30) adds 10. The max covers a limit lowered below
    // the current count.
    const int room = std::max(0, maxParticles - particleCount());
    count = std::min(count, room);
    if (count <= 0) return;
    const Transform& t = transform();
    const glm::vec3 origin = t.position();
    glm::vec3 axis = t.TransformDirection(direction);
    axis = glm::length(axis) > 0 ? glm::normalize(axis) : glm::vec3(0, 1, 0);
    // A basis around the axis for the cone.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    // helper switches to x for a steep axis, since the cross product of parallel vectors is zero
    // and cannot be normalized.
    const glm::vec3 side = glm::normalize(glm::cross(helper, axis));
    const glm::vec3 up = glm::cross(axis, side);
    // 0 degrees gives 1, so every direction is the axis; 180 gives -1, the full sphere. At 60
    // degrees a draw of 0.5 yields cosT = 0.75.
    const float cosSpread = std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    for (int i = 0; i < count; ++i) {
        Particle p;
        // Uniform over the spherical cap.
        const float cosT = 1.0f - Uniform(0, 1) * (1.0f - cosSpread);
        const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
        const float phi = Uniform(0, kTwoPi);
        const glm::vec3 dir = axis * cosT + (side * std::cos(phi) + up * std::sin(phi)) * sinT;
        p.velocity = dir * Uniform(speedMin, speedMax);
        p.position = origin;
        // Draws points in a cube until one falls inside the unit ball, which fills the ball
        // evenly.
        if (shapeRadius > 0) {
            glm::vec3 r;
            do r = glm::vec3(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
            while (glm::dot(r, r) > 1.0f);
            p.position += r * shapeRadius;
        }
        p.lifetime = std::max(1e-3f, Uniform(lifetimeMin, lifetimeMax));
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const glm::vec3 g(0, kGravity * gravityFactor, 0);
    // Drag 2 over 0.1 s keeps 0.8 of the velocity. The floor of zero stops a particle on a long
    // step instead of reversing it.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        // Capped because a particle can pass its lifetime in this step and is removed only after
        // the loop.
        const float f = std::min(p.lifeFraction(), 1.0f);
        p.size = startSize + (endSize - startSize) * f;
        p.color = glm::mix(startColor, endColor, f);
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
}

void ParticleSystem::OnEnable() { RenderScene::Get().Add(*this); }

void ParticleSystem::OnDisable() {
    if (auto* s = RenderScene::Find()) s->Remove(*this);
}

}  // namespace platform
