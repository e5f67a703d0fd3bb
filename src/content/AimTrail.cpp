#include "content/AimTrail.h"

#include <algorithm>
#include <cmath>

#include "game/managers/GameManager.h"
#include "game/misc/Bola.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Texture.h"

namespace content {

void AimTrail::Awake() {
    dot_.name = "rastroDaMira";
    dot_.backgroundColor = {1, 1, 1, 1};
    dot_.background = platform::Texture::RadialGradient(32, {1, 1, 1, 1}, {1, 1, 1, 0});
}

void AimTrail::OnGUI() {
    zalvora::Bola* b = bola.Get();
    if (!b || !b->iniciouSwipe || !b->podeChutar || b->chutou || !platform::Input::GetMouseButton(0)) return;
    platform::Camera* cam = b->cam.Get();
    platform::RigidBody* rb = b->rb.Get();
    if (!cam || !rb) return;

    // Where a release here would send the ball: the same ray as the kick.
    const glm::vec2 m = platform::Input::mousePosition();
    platform::RaycastHit hit;
    const glm::vec3 ball = b->transform().position();
    if (!platform::Physics::Raycast(cam->ScreenPointToRay({m.x, m.y, 0}), hit) || !(hit.point.z < ball.z - 1)) return;
    glm::vec3 dir = glm::normalize(hit.point - ball);
    if (dir.y < 0.1f) dir.y = 0;  // a low kick loses its rise and runs along the ground
    const float speed = static_cast<float>(b->forcaDoChute) * 0.02f / std::max(rb->mass(), 1e-3f);
    glm::vec3 v = glm::vec3(dir.x, dir.y, dir.z * 1.15f) * speed;

    const float goalZ = zalvora::GameManager::GetPosicaoDoGol().z;
    const float radius = ball.y;  // resting on the sand at its own radius
    const float damping = std::exp(-rb->drag() * 0.02f);
    const float screenH = static_cast<float>(cam->pixelHeight());
    const glm::vec3 lens = cam->transform().position();
    glm::vec3 p = ball;
    for (int step = 1; step <= 100 && p.z > goalZ; ++step) {
        v += platform::Physics::gravity() * 0.02f;
        v *= damping;
        p += v * 0.02f;
        if (p.y < radius) {
            p.y = radius;
            v.y = 0;
        }
        const bool last = p.z <= goalZ;
        const glm::vec3 s = cam->WorldToScreenPoint(p);
        if (s.z <= 0) continue;
        // Dots the size of a small fraction of the ball, growing with nearness.
        const float size = std::clamp(300.0f / glm::distance(p, lens), 5.0f, 20.0f) * (last ? 2.2f : 1.0f);
        platform::GUI::color = {1, 1, 1, last ? std::min(1.0f, alpha * 1.6f) : alpha};
        platform::GUI::Box({s.x - size / 2, screenH - s.y - size / 2, size, size}, "", dot_);
    }
    platform::GUI::color = {1, 1, 1, 1};
}

}  // namespace content
