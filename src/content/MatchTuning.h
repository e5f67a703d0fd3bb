#pragma once
// Every tunable number of the match set in one place: geometry, masses,
// the kick strength, the camera. Distances in metres, masses in kg.
#include <cmath>

#include <glm/glm.hpp>

namespace content::tuning {

// ---- the goal (its plane is z = 0) --------------------------------------------
inline constexpr float kGoalHalfWidth = 3.66f;   // inside of the posts
inline constexpr float kGoalHeight = 2.44f;      // underside of the crossbar
inline constexpr float kPostThickness = 0.12f;
inline constexpr float kNetDepth = 2.0f;         // the back net at z = -kNetDepth
inline constexpr float kNetThickness = 0.3f;     // of the back net's collider
// The goal's box reaches the back net: a ball the net holds is inside it
// wherever a slow frame first sees it behind the line.
inline constexpr float kGoalBoxDepth = kNetDepth;

// ---- the ball -------------------------------------------------------------------
inline constexpr float kBallRadius = 0.2f;
inline constexpr float kBallMass = 0.45f;
inline constexpr float kBallDrag = 0.05f;
inline constexpr float kBallAngularDrag = 0.5f;
inline constexpr float kBallBounciness = 0.55f;
// A press within this of the ball's centre takes the ball: at the match's
// camera about 60 px at 1280x800 (the ball shows 25 px across its radius).
inline constexpr float kBallPressRadius = 0.5f;
// The kick's scatter (up to 0.05 of the unit aim sideways and up) grows
// with the distance to the goal: at 8 m it stays within about 0.35 m, so
// that a kick lands on average within 0.3 m of where the player aimed.
inline constexpr float kSpotDistance = 8.0f;
inline const glm::vec3 kBallSpot{0.0f, kBallRadius, kSpotDistance};
// Force-mode push for one physics step: velocity change = F × 0.02 ÷ mass,
// so F = 560 leaves at about 25 m/s (28.6 m/s along z with its 1.15 boost)
// and reaches the goal in about 0.3 s.
inline constexpr int kForcaDoChute = 560;
// The gamepad aim point moves on the goal plane over the mouth and beyond
// the frame far enough to aim clearly wide of a post or over the bar (the
// ball's diameter past their outer faces and a little more): at the old
// reach, a ball's width beyond the inside edges, the highest aim still
// clipped the bar and the widest passed within a few centimetres of a post.
inline constexpr float kMiraBeyondFrame = kPostThickness + 0.6f;
inline const glm::vec2 kMiraMax{kGoalHalfWidth + kMiraBeyondFrame, kGoalHeight + kMiraBeyondFrame};
inline const glm::vec2 kMiraMin{-(kGoalHalfWidth + kMiraBeyondFrame), 0.2f};
inline constexpr float kMiraZ = 0.0f;

// The broken ball's pieces lie on the sand this long, then shrink away.
inline constexpr float kBrokenBallSeconds = 3.5f;
inline constexpr float kBrokenBallDrag = 1.5f;

// ---- the goalkeeper -------------------------------------------------------------
inline const glm::vec3 kKeeperSpot{0.0f, 0.0f, 0.5f};
// The dive push is 1300 × (x, y, a) for one step, x the ball's sideways
// speed (halved for fast kicks). At 46 kg a corner kick starts the keeper
// sideways at about 2.5 m/s; in the 0.3 s the ball takes he covers the
// goal's middle and reaches toward the posts without getting there. Against
// a player's aims (bench/fairness_bench, 300 kicks each) the corners go in
// about 64 % of the time, the middle third 34 %, the low corners 57 %,
// anywhere 55 % (at the rise's full count 49, 35, 45 and 53 %).
inline constexpr float kKeeperMass = 46.0f;
inline constexpr float kKeeperDrag = 0.5f;
inline constexpr float kKeeperHeight = 1.85f;
inline constexpr float kKeeperBodyRadius = 0.26f;
inline constexpr float kKeeperHandRadius = 0.14f;
inline constexpr float kKeeperArmLength = 0.62f;
// The glove's collider is larger than the glove: the fingers and the hand's sweep.
inline constexpr float kKeeperGloveReach = 0.1f;
// The keeper's rise with the match's goals (KeeperForm): none up to
// kKeeperRiseFromGoals, then linear, full from kKeeperRiseFullAtGoals on:
// his mass falls to kKeeperRiseMassFactor of itself (a longer dive from the
// same push) and his gloves' colliders grow by kKeeperRiseGloveReach.
inline constexpr int kKeeperRiseFromGoals = 3;
inline constexpr int kKeeperRiseFullAtGoals = 20;
inline constexpr float kKeeperRiseMassFactor = 0.9f;
inline constexpr float kKeeperRiseGloveReach = 0.04f;

// ---- the camera -----------------------------------------------------------------
inline const glm::vec3 kCameraMenuPosition{0.0f, 5.5f, 27.0f};
inline const glm::vec3 kCameraMenuEuler{14.0f, 180.0f, 0.0f};
// Behind and above the spot, far enough back that the ball's fixed return
// point (-1, 0.2, 13) lies below the view and away from the lens.
inline constexpr float kCameraDistance = 17.0f;  // from the goal plane
inline constexpr float kCameraHeight = 4.0f;
inline const glm::vec3 kCameraPlayPosition{0.0f, kCameraHeight, kCameraDistance};  // posFinalDaCamera (y, z used)
inline const glm::vec3 kCameraPlayEuler{7.5f, 180.0f, 0.0f};    // rotFinalDaCamera (pitch used)
inline constexpr float kCameraFieldOfView = 38.0f;
// The view is never narrower than the crosshair's reach across the goal
// (its limits, plus a little room) seen from the kicking position: on a
// phone held upright the posts stay on screen and the corners can be aimed at.
inline constexpr float kCameraGoalRoom = 0.4f;  // metres beyond the crosshair's limit
inline const float kCameraMinHorizontalFieldOfView =
    2.0f * glm::degrees(std::atan((kMiraMax.x + kCameraGoalRoom) / kCameraDistance));

// ---- the aim surface -------------------------------------------------------------
// Only aiming rays see it. The kick goes from the ball toward the point the
// ray hits, with its depth boosted by 1.15; on a plane at this z the boost is
// undone exactly for every sideways aim: the ball crosses the goal plane
// where the ray does (z_aim = Cz (1 - s), s = 1.15 (B - Cz) / (B - 1.15 Cz),
// B the spot's and Cz the camera's distance from the goal plane). The
// camera's height above the ball, seen through the same plane, lifts the
// kick by about as much as gravity takes away on the way.
inline constexpr float kAimRaySplit =
    1.15f * (kSpotDistance - kCameraDistance) / (kSpotDistance - 1.15f * kCameraDistance);
inline constexpr float kAimSurfaceZ = kCameraDistance * (1.0f - kAimRaySplit);
// It spans the whole view sideways and reaches up to where the backdrop's
// top shows through it, so that no aiming ray lands on the sand or the
// backdrop behind the goal: seen from the ball, those far points lie closer
// to the mouth than they look from the camera, and a release well wide of a
// post, or just over the bar, went in low. Above it there is only the sky,
// which no ray hits.
inline constexpr float kAimHalfWidth = 30.0f;

// ---- scenery ----------------------------------------------------------------------
inline constexpr float kRocksX = 6.2f;  // the rocks lie this far to each side of the goal
inline constexpr float kBackdropZ = -24.0f;

// ---- the match -----------------------------------------------------------------------
inline constexpr int kSegundosDoModoTempo = 90;
// The simulated revive video (builds without an advertising SDK): it loads
// this long after its request and plays this long before the reward.
inline constexpr double kSegundosParaCarregarVideo = 2.0;
inline constexpr double kSegundosDoVideo = 15.0;

// ---- the goals' replay (in the revive's video) -------------------------------------
// Each goal is kept at this rate from a little before its kick to a little
// after the ball crossed the line (the net throws it back out within half a
// second), at most the last 3 s of it, for the last five goals.
inline constexpr float kReplayHertz = 30.0f;
inline constexpr float kReplaySegundos = 3.0f;
inline constexpr float kReplayAntesDoChute = 0.6f;
inline constexpr float kReplayDepoisDoGol = 0.7f;
inline constexpr int kReplayGols = 5;
// A pause on the last picture of each goal before the next one starts.
inline constexpr float kReplayPausa = 0.6f;
// The side camera: off to the right of the spot and behind it, so the kick
// crosses its view toward the goal; turned no further than lets the sky's
// backdrop still fill the far side of a 16:10 view.
inline const glm::vec3 kReplayCameraPosition{8.0f, 2.3f, 15.0f};
inline const glm::vec3 kReplayCameraAlvo{0.0f, 1.0f, 2.0f};
inline constexpr float kReplayCameraFieldOfView = 34.0f;

}  // namespace content::tuning
