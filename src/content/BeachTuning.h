#pragma once
// The beach's own numbers: where the sea, the ship, the cannon and the palms
// stand, and the weights that make the cannon's shot reach the ship.
// Distances in metres, masses in kg, angles in degrees.
#include <array>

#include <glm/glm.hpp>

namespace content::beach {

// ---- sea and sky ------------------------------------------------------------------
inline constexpr float kSeaNearZ = -18.0f;  // the waterline (and its foam)
inline constexpr float kSeaFarZ = -94.0f;   // just in front of the sky
inline constexpr float kSkyZ = -95.0f;
inline constexpr float kSkyWidth = 420.0f;
inline constexpr float kSkyHeight = 70.0f;
inline constexpr float kSkyCentreY = 30.0f;
// Heights (0 bottom, 1 top of the sky) of the gradient's rows of vertex
// colours: close enough together that the straight steps between them
// follow the curve of the gradient within a shade.
// (Between the cloud band's edges the band's texture holds the gradient.)
inline constexpr std::array<float, 8> kSkyRows{0.0f, 0.02f, 0.05f, 0.08f, 0.60f, 0.70f, 0.85f, 1.0f};
// The clouds lie in a band, thickest at its middle, fading out at
// middle ± half; the view shows heights from about 0.07 to 0.45.
inline constexpr float kCloudBandMiddle = 0.30f;
inline constexpr float kCloudBandHalf = 0.18f;
inline constexpr float kCloudBandBottom = kCloudBandMiddle - kCloudBandHalf;
inline constexpr float kCloudBandTop = kCloudBandMiddle + kCloudBandHalf;

// ---- the ship -----------------------------------------------------------------------
// It sails towards +x on the horizon. The wrap bounds follow the view: the
// camera's half-width at the ship's distance plus the ship's own half
// length, so it never pops in or out where it can be seen. These are only
// the bounds of the very first frame.
inline const glm::vec3 kShipStart{30.0f, 0.0f, -72.0f};
inline constexpr float kShipWrapStartX = -62.0f;
inline constexpr float kShipWrapEndX = 62.0f;
// From the stern to the bowsprit's tip the ship spans x = -5.6 to 8.5, and
// its rig leans nowhere further.
inline constexpr float kShipHalfLength = 9.0f;
// And a metre more, so that it is wholly gone before it wraps.
inline constexpr float kShipWrapMargin = 1.0f;
// The wreck's settled list and bow-down pitch, degrees.
inline constexpr float kWreckList = 16.0f;
inline constexpr float kWreckBowDown = 9.0f;
// The trigger reaches high and deep around the hull: the cannon has one
// range, and the ship's distance changes as it sails.
inline const glm::vec3 kShipTriggerSize{18.0f, 56.0f, 24.0f};
inline const glm::vec3 kShipTriggerCenter{0.0f, 24.0f, 0.0f};

// ---- the cannon ---------------------------------------------------------------------
// Beside the goal, on the right of the view, in front of the rocks: a kick
// that misses wide reaches it, and kicks at the goal or the rocks pass it.
inline const glm::vec3 kCannonSpot{-4.9f, 0.0f, 3.5f};
inline constexpr float kCannonPitch = 300.0f;        // 60 degrees up (positive pitch tilts down)
inline constexpr float kCannonTrunnionHeight = 0.75f;
inline constexpr float kCannonBarrelLength = 1.5f;
inline constexpr float kCannonTurnSpeed = 25.0f;      // degrees a second while it follows the ship
// A continuous force of 1400 for one 0.02 s step: 33 m/s for 0.85 kg, a lob
// that clears the backdrop and comes down on the ship's water.
inline constexpr float kCannonballMass = 0.85f;
inline constexpr float kCannonballRadius = 0.16f;

// ---- the palms ------------------------------------------------------------------------
struct Palm {
    glm::vec3 base;
    float height;
    float lean;  // degrees the trunk leans outwards, away from the goal (negative: towards it)
};
// Only palms the view shows: each costs vertices on a software renderer.
inline constexpr std::array<Palm, 3> kPalms{{
    {{-10.2f, 0, -6.0f}, 7.2f, -12},  // leans over the beach; its crown, above the aim surface, can lose a coconut
    {{11.0f, 0, -4.0f}, 6.0f, 9},
    {{13.5f, 0, -10.0f}, 7.4f, 6},
}};
inline constexpr int kCocoPalm = 0;
// The coconut's trigger takes in the crown and the top of the trunk: a
// ball aimed at the leaves drops about 3 m on its way there.
inline constexpr float kCrownTriggerRadius = 2.6f;
inline constexpr float kCrownTriggerDrop = 1.5f;  // its centre, below the top of the trunk
inline constexpr float kCoconutRadius = 0.14f;
inline constexpr float kCoconutMass = 0.6f;

// ---- the backdrop -----------------------------------------------------------------------
// The backdrop stops balls and aiming rays; the cannonball's lob passes over it.
inline constexpr float kBackdropHeight = 8.0f;

}  // namespace content::beach
