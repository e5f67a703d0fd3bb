#pragma once
// Every tunable number of the match set in one place: geometry, masses,
// the kick strength, the camera. Distances in metres, masses in kg.
#include <glm/glm.hpp>

namespace content::tuning {

// ---- the goal (its plane is z = 0) --------------------------------------------
inline constexpr float kGoalHalfWidth = 3.66f;   // inside of the posts
inline constexpr float kGoalHeight = 2.44f;      // underside of the crossbar
inline constexpr float kPostThickness = 0.12f;
inline constexpr float kNetDepth = 2.0f;         // the back net at z = -kNetDepth
inline constexpr float kGoalBoxDepth = 1.5f;     // the goal's box reaches this far behind the plane

// ---- the ball -------------------------------------------------------------------
inline constexpr float kBallRadius = 0.2f;
inline constexpr float kBallMass = 0.45f;
inline constexpr float kBallDrag = 0.05f;
inline constexpr float kBallAngularDrag = 0.5f;
inline constexpr float kBallBounciness = 0.55f;
inline const glm::vec3 kBallSpot{0.0f, kBallRadius, 11.0f};
// Force-mode push for one physics step: velocity change = F × 0.02 ÷ mass,
// so F = 560 leaves at about 25 m/s (28.6 m/s along z with its 1.15 boost)
// and reaches the goal in under half a second.
inline constexpr int kForcaDoChute = 560;
// The gamepad aim point moves over the goal mouth, slightly beyond it.
inline const glm::vec2 kMiraMax{kGoalHalfWidth + 0.3f, kGoalHeight + 0.2f};
inline const glm::vec2 kMiraMin{-(kGoalHalfWidth + 0.3f), 0.2f};
inline constexpr float kMiraZ = -0.5f;

// ---- the goalkeeper -------------------------------------------------------------
inline const glm::vec3 kKeeperSpot{0.0f, 0.0f, 0.5f};
// With the dive push of 1300 × (x, y, a) for one step, a mass of 65 kg turns a
// corner kick (x about 6) into a sideways start of about 2.4 m/s; with the
// spine's roll and the arms the dive covers most of the goal's half on its
// side before the ball arrives, and about half of well-aimed kicks go in.
inline constexpr float kKeeperMass = 65.0f;
inline constexpr float kKeeperDrag = 1.6f;
inline constexpr float kKeeperHeight = 1.85f;
inline constexpr float kKeeperBodyRadius = 0.26f;
inline constexpr float kKeeperHandRadius = 0.14f;
inline constexpr float kKeeperArmLength = 0.62f;

// ---- the camera -----------------------------------------------------------------
inline const glm::vec3 kCameraMenuPosition{0.0f, 5.5f, 27.0f};
inline const glm::vec3 kCameraMenuEuler{14.0f, 180.0f, 0.0f};
inline const glm::vec3 kCameraPlayPosition{0.0f, 1.75f, 16.0f};  // posFinalDaCamera (y and z used)
inline const glm::vec3 kCameraPlayEuler{5.0f, 180.0f, 0.0f};     // rotFinalDaCamera (pitch used)
inline constexpr float kCameraFieldOfView = 48.0f;

// ---- scenery ----------------------------------------------------------------------
inline constexpr float kRocksX = 6.2f;  // the rocks lie this far to each side of the goal
inline constexpr float kBackdropZ = -24.0f;

// ---- the match -----------------------------------------------------------------------
inline constexpr int kSegundosDoModoTempo = 90;

}  // namespace content::tuning
