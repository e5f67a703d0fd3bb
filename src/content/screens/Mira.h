#pragma once
// The crosshair of gamepad aiming, on a canvas of its own just under the
// overlay's; the ball shows, hides and moves it.
namespace platform {
class SceneObject;
}
namespace zalvora {
class Bola;
class MiraNaTela;
}  // namespace zalvora

namespace content::screens {

zalvora::MiraNaTela& BuildMira(zalvora::Bola& bola);

}  // namespace content::screens
