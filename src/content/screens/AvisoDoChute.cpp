#include "content/screens/AvisoDoChute.h"

#include <algorithm>
#include <cmath>

#include "content/MatchTuning.h"
#include "content/Skin.h"
#include "content/ToqueNaTrave.h"
#include "game/GameInfo.h"
#include "game/HUD.h"
#include "game/helpers/TextosHelper.h"
#include "game/managers/GameManager.h"
#include "game/misc/Bola.h"
#include "game/misc/Goleiro.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace content::screens {

namespace s = content::skin;
namespace t = content::tuning;
using zalvora::GameManager;
using zalvora::TextosExtras;
using zalvora::TextosHelper;

namespace {
// The goal text's slide: from -150 to 150 at 120 units a second, fading out
// toward both ends.
constexpr float kInicio = -150.f, kFim = 150.f, kVelocidade = 120.f;
// A deep coral, never the goal's yellow, over a dark shadow as the goal
// count has: a pale coral alone was faint over the light sky.
constexpr glm::vec4 kCorDoAviso{0.96f, 0.33f, 0.22f, 1.f};
}  // namespace

void AvisoDoChute::Update() {
    GameManager* g = gm.Get();
    zalvora::Bola* bola = g ? g->bola.Get() : nullptr;
    if (!g || !bola) return;

    // Where the kick crossed the goal line, for telling over from wide, and
    // whether it struck the frame on the way (the flag is looked up again
    // only when the ball or its flag is another).
    ToqueNaTrave* trave = trave_.Get();
    if (!trave || &trave->sceneObject() != &bola->sceneObject()) {
        trave = bola->GetComponent<ToqueNaTrave>();
        trave_ = trave;
    }
    if (!bola->Chutou()) {
        cruzou_ = false;
        if (trave) trave->tocou = false;
    }
    if (bola->Chutou() && !cruzou_ && bola->transform().position().z < 0.0f) {
        cruzou_ = true;
        ondeCruzou_ = bola->transform().position();
    }
    const bool errou = g->errouChute;
    if (errou && !errouAntes_ && lbAviso) {
        const bool defendeu = g->goleiro && g->goleiro->Defendeu();
        const bool porCima = cruzou_ && std::fabs(ondeCruzou_.x) <= t::kGoalHalfWidth + t::kPostThickness &&
                             ondeCruzou_.y > t::kGoalHeight;
        const bool naTrave = trave && trave->tocou;
        const TextosExtras qual = defendeu  ? TextosExtras::DEFENDEU
                                  : naTrave ? TextosExtras::NA_TRAVE
                                  : porCima ? TextosExtras::POR_CIMA
                                            : TextosExtras::FORA;
        TextosHelper::SetTexto(lbAviso, qual);
        if (lbAvisoSombra) TextosHelper::SetTexto(lbAvisoSombra, qual);
        if (deslizando_) StopSequence(deslizando_);
        deslizando_ = StartSequence(Deslizar());
    }
    errouAntes_ = errou;

    if (lbDica) {
        const bool mostrar = GameManager::GetJogando() && GameManager::primeiroChute && !GameManager::FoiGameOver() &&
                             !(g->hud && g->hud->panelReviver && g->hud->panelReviver->activeInHierarchy());
        if (lbDica->sceneObject().activeSelf() != mostrar) {
            if (mostrar) {
                // The pointer's gesture, unless a gamepad's crosshair is in use.
                std::string dica = zalvora::GameInfo::UsandoGamepad()
                                       ? std::string()
                                       : TextosHelper::GetTexto(TextosExtras::DICA_PRIMEIRO_CHUTE);
                if (GameManager::GetModoDeJogo() == zalvora::ModoDeJogo::POR_TEMPO) {
                    // Appended in steps: GCC 12 at -O3 takes the one-line
                    // concatenation for an overlapping copy (-Wrestrict).
                    if (!dica.empty()) dica += '\n';
                    dica += TextosHelper::GetTexto(TextosExtras::RELOGIO_PRIMEIRO_CHUTE);
                }
                lbDica->text = dica;
            }
            lbDica->sceneObject().SetActive(mostrar && !lbDica->text.empty());
        }
    }
}

platform::Sequence AvisoDoChute::Deslizar() {
    platform::Text* label = lbAviso.Get();
    auto* rt = label ? label->GetComponent<platform::RectTransform>() : nullptr;
    if (!rt) co_return;
    platform::Text* sombra = lbAvisoSombra.Get();
    auto* rtSombra = sombra ? sombra->GetComponent<platform::RectTransform>() : nullptr;
    // The shadow keeps its offset from the text and fades with it.
    auto colocar = [&](float x) {
        const glm::vec3 p = rt->localPosition();
        rt->SetLocalPosition({x, p.y, p.z});
        // Fully opaque over the middle half of the slide, fading toward both ends.
        const float alfa = std::clamp(2.f * (1.f - std::fabs(x / kFim)), 0.f, 1.f);
        label->color.a = alfa;
        if (rtSombra) {
            const glm::vec3 q = rtSombra->localPosition();
            rtSombra->SetLocalPosition({x + s::kDeslocamentoSombra.x, q.y, q.z});
            sombra->color.a = s::kSombra.a * alfa;
        }
    };
    colocar(kInicio);
    if (rtSombra) sombra->sceneObject().SetActive(true);
    label->sceneObject().SetActive(true);
    while (rt->localPosition().x < kFim) {
        colocar(rt->localPosition().x + kVelocidade * platform::Time::deltaTime());
        co_await platform::EndOfFrame();
    }
    label->sceneObject().SetActive(false);
    if (rtSombra) sombra->sceneObject().SetActive(false);
}

AvisoDoChute& BuildAvisoDoChute(platform::SceneObject& canvas, GameManager& gm) {
    platform::SceneObject& camada = s::Layer("CamadaAvisoChute", canvas);
    auto& aviso = camada.AddComponent<AvisoDoChute>();
    // The shadow first, so that the text draws over it.
    platform::SceneObject& sombra =
        s::Label("lbAvisoChuteSombra", camada, "",
                 s::Em(s::kCentro, {-150 + s::kDeslocamentoSombra.x, 120 - s::kDeslocamentoSombra.y}, {640, 110}), 72,
                 s::kSombra);
    s::TextoDe(sombra).bold = true;
    s::TextoDe(sombra).wrap = false;
    sombra.SetActive(false);
    platform::SceneObject& texto =
        s::Label("lbAvisoChute", camada, "", s::Em(s::kCentro, {-150, 120}, {640, 110}), 72, kCorDoAviso);
    s::TextoDe(texto).bold = true;
    s::TextoDe(texto).wrap = false;
    texto.SetActive(false);
    platform::SceneObject& dica =
        s::Label("lbDicaChute", camada, "", s::Em(s::kBase, {0, 200}, {900, 90}), s::kFonteTexto, s::kTexto);
    s::TextoDe(dica).bold = true;
    dica.SetActive(false);
    aviso.gm = &gm;
    aviso.lbAviso = &s::TextoDe(texto);
    aviso.lbAvisoSombra = &s::TextoDe(sombra);
    aviso.lbDica = &s::TextoDe(dica);
    return aviso;
}

}  // namespace content::screens
