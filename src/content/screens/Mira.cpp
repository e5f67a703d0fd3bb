// The crosshair: the ball moves the object to the screen point just below
// the aim point; the ring sits just above it, on the aim. Its canvas has no
// scaler: MiraNaTela turns the screen point into canvas units itself.
#include "content/screens/Mira.h"

#include "content/Skin.h"
#include "content/screens/Overlay.h"
#include "game/interface/MiraNaTela.h"
#include "game/misc/Bola.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace content::screens {

namespace s = content::skin;
using platform::SceneObject;

zalvora::MiraNaTela& BuildMira(zalvora::Bola& bola) {
    SceneObject& canvas = SceneObject::Create("MiraCanvas");
    canvas.AddComponent<platform::Canvas>().sortingOrder = kOrdemOverlay - 1;
    // From the bottom-left corner; MiraNaTela moves it there every frame.
    SceneObject& mira =
        s::Image("MiraUI", canvas, glm::vec4(1.f), s::Em(s::kCantoInferiorEsquerdo, {32, 32}, {64, 64}));
    mira.GetComponent<platform::RectTransform>()->pivot = {0.5f, 0.f};
    mira.GetComponent<platform::Image>()->texture = s::TexturaMira();
    auto& naTela = mira.AddComponent<zalvora::MiraNaTela>();
    mira.SetActive(false);
    bola.miraUI = &mira;
    return naTela;
}

}  // namespace content::screens
