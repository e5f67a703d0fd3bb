// The trophy toast: right side, below the pause button, clear of the goal
// count at the top centre and of the attempt markers on the left.
// AvisoTrofeu sets the medal and the caption of each toast.
#include "content/screens/AvisoTrofeu.h"

#include "content/Skin.h"
#include "game/interface/AvisoTrofeu.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace content::screens {

namespace s = content::skin;
using platform::SceneObject;

zalvora::AvisoTrofeu& BuildAvisoTrofeu(SceneObject& canvas) {
    SceneObject& camada = s::Layer("AvisoTrofeu", canvas);
    SceneObject& caixa = s::Panel("CaixaTrofeu", camada, s::Em(s::kCantoSuperiorDireito, {-200, -172}, {360, 84}));
    SceneObject& medalha = s::Image("imgTrofeu", caixa, glm::vec4(1.f), s::Em(s::kEsquerda, {46, 0}, {64, 64}));
    SceneObject& nome = s::Label("lbTrofeu", caixa, "", s::Em(s::kEsquerda, {222, 0}, {270, 76}), s::kFontePequena);
    s::TextoDe(nome).alignment = platform::TextAnchor::MiddleLeft;
    auto& aviso = camada.AddComponent<zalvora::AvisoTrofeu>();
    aviso.caixa = &caixa;
    aviso.imagem = medalha.GetComponent<platform::Image>();
    aviso.lbNome = &s::TextoDe(nome);
    aviso.texturaDe = [](zalvora::TrofeusEnum t) { return s::TexturaTrofeu(t); };
    caixa.SetActive(false);
    return aviso;
}

}  // namespace content::screens
