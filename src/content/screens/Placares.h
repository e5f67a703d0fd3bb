#pragma once
// The leaderboard screen (inactive until opened): title, ten lines in a
// fixed pitch, the two mode buttons and back.
namespace platform {
class SceneObject;
}
namespace zalvora {
class TelaPlacares;
}

namespace content::screens {

zalvora::TelaPlacares& BuildPlacares(platform::SceneObject& canvas);

}  // namespace content::screens
