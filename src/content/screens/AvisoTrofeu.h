#pragma once
// The trophy toast under the overlay canvas: a box with the medal and the
// trophy's caption, hidden between toasts.
namespace platform {
class SceneObject;
}
namespace zalvora {
class AvisoTrofeu;
}

namespace content::screens {

zalvora::AvisoTrofeu& BuildAvisoTrofeu(platform::SceneObject& canvas);

}  // namespace content::screens
