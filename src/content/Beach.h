#pragma once
// The beach around the match: sand, sea, sky, the backdrop, the ship, the
// cannon, the palms and their coconuts, and the waves' sound.
#include <memory>

#include "platform/render/Texture.h"

namespace content {

void BuildBeach();
// Once the goal is built: the ring of the frame and the swish of the net
// when the ball strikes them.
void AddGoalSounds();

// The classic ball: white hexagons and black pentagons with grey seams, laid
// out for the sphere mesh's latitude/longitude mapping.
// `width` texels around (half as many from pole to pole): the match's
// ball is small on screen; the icon asks for more so its seams stay sharp.
std::shared_ptr<platform::Texture> BallTexture(int width = 256);
// The match's ball texture (256 wide), painted once for the process and
// shared by every ball of every load of the scene.
std::shared_ptr<platform::Texture> MatchBallTexture();

// The beach's textures are painted from constants alone, once for the
// process. This asks for them to be painted on a background thread once the
// first frame is shown (platform::FirstFrameGate), so that the match scene's
// first build, at the splash's end, finds them ready.
void PrepareBeachTextures();

}  // namespace content
