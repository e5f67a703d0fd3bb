// The overlay canvas and the panels of the match itself: pause button,
// clock, goal text, pause menu, revive panel; then the trophy toasts, the
// game-over and leaderboard screens and the crosshair, each built in its
// own file. HUD sets every caption of its panels.
#include "content/screens/Overlay.h"

#include "content/Skin.h"
#include "content/screens/AvisoDoChute.h"
#include "content/screens/AvisoTrofeu.h"
#include "content/screens/GameOver.h"
#include "content/screens/Mira.h"
#include "content/screens/Placares.h"
#include "content/screens/VideoRevive.h"
#include "game/HUD.h"
#include "game/interface/TelaPlacares.h"
#include "game/managers/GameManager.h"
#include "game/managers/TelaGameOverManager.h"
#include "game/misc/Bola.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace content::screens {

namespace s = content::skin;
using platform::SceneObject;
using zalvora::GameManager;
using zalvora::HUD;

namespace {

// The pause button in the top-right corner, with its pause and resume faces.
void BuildPanelInGame(SceneObject& canvas, HUD& hud) {
    SceneObject& panel = s::Layer("PanelMenuInGame", canvas);
    SceneObject& bt = s::IconButton("btPause", panel, s::Em(s::kCantoSuperiorDireito, {-64, -64}, s::kBotaoQuadrado));
    SceneObject& pausa = s::Label("lbBtPause", bt, "II", s::Em(s::kCentro, {0, 0}, s::kBotaoQuadrado), 34,
                                  s::kTextoEscuro);
    s::TextoDe(pausa).bold = true;
    SceneObject& retomar = s::Label("lbBtRetomar", bt, "\u25B6", s::Em(s::kCentro, {3, 0}, s::kBotaoQuadrado), 34,
                                    s::kTextoEscuro);
    retomar.SetActive(false);
    s::AoClicar(bt, hud, [](HUD& h) { h.PauseToggle(); });
    hud.lbBtPause = &pausa;
    hud.lbBtRetomar = &retomar;
    hud.btPause = &bt;
    panel.SetActive(false);
    hud.panelMenuInGame = &panel;
}

// The time-trial clock, top left (no attempt markers are drawn in that mode).
void BuildPanelPorTempo(SceneObject& canvas, HUD& hud) {
    SceneObject& panel = s::Layer("PanelHUDporTempo", canvas);
    SceneObject& caixa = s::Panel("CaixaTempo", panel, s::Em(s::kCantoSuperiorEsquerdo, {130, -60}, {200, 76}));
    SceneObject& relogio = s::Label("lbTempoRestante", caixa, "01:30", s::Em(s::kCentro, {0, 0}, {200, 76}), 44);
    s::TextoDe(relogio).bold = true;
    panel.SetActive(false);
    hud.panelHUDporTempo = &panel;
    hud.lbTempoRestante = &s::TextoDe(relogio);
}

// A dark copy of a label a little below and to its right, following its
// words, its slide, its fade and its visibility: the goal text is white
// and would be faint over the sky. It lives on an object that stays
// active, after the label's own sequence has moved it.
class SombraDoRotulo final : public platform::Component {
public:
    platform::Ref<platform::Text> rotulo;
    platform::Ref<platform::Text> sombra;

    void LateUpdate() override {
        platform::Text* r = rotulo.Get();
        platform::Text* d = sombra.Get();
        if (!r || !d) return;
        const bool visivel = r->sceneObject().activeSelf();
        if (d->sceneObject().activeSelf() != visivel) d->sceneObject().SetActive(visivel);
        if (!visivel) return;
        d->text = r->text;
        d->color.a = s::kSombra.a * r->color.a;
        auto* de = r->GetComponent<platform::RectTransform>();
        auto* para = d->GetComponent<platform::RectTransform>();
        if (!de || !para) return;
        const glm::vec3 p = para->localPosition();
        para->SetLocalPosition({de->localPosition().x + s::kDeslocamentoSombra.x, p.y, p.z});
    }
};

// The goal text that slides across the middle of the screen.
void BuildTextoGol(SceneObject& canvas, HUD& hud) {
    SceneObject& camada = s::Layer("CamadaGol", canvas);
    const glm::vec2 tamanho{640, 130};
    SceneObject& sombra = s::Label("lbGolSombra", camada, "",
                                   s::Em(s::kCentro, {-150 + s::kDeslocamentoSombra.x, 120 - s::kDeslocamentoSombra.y},
                                         tamanho),
                                   88, s::kSombra);
    SceneObject& gol = s::Label("lbGol", camada, "", s::Em(s::kCentro, {-150, 120}, tamanho), 88, s::kDestaque);
    for (SceneObject* o : {&sombra, &gol}) {
        s::TextoDe(*o).bold = true;
        s::TextoDe(*o).wrap = false;
        o->SetActive(false);
    }
    auto& espelho = camada.AddComponent<SombraDoRotulo>();
    espelho.rotulo = &s::TextoDe(gol);
    espelho.sombra = &s::TextoDe(sombra);
    hud.lbGol = &s::TextoDe(gol);
}

void BuildMenuPausa(SceneObject& canvas, HUD& hud) {
    SceneObject& panel = s::Layer("PanelMenuPausa", canvas, s::kVeu);
    SceneObject& caixa = s::Panel("CaixaPausa", panel, s::Em(s::kCentro, {0, 0}, {520, 400}));
    SceneObject& titulo = s::Title("lbPausado", caixa, "", s::Em(s::kTopo, {0, -62}, {500, 70}));
    SceneObject& continuar = s::Button("btRetomarJogo", caixa, "", s::Empilhado(s::kTopo, -124, 0, s::kBotao));
    SceneObject& recomecar = s::Button("btRecomecar", caixa, "", s::Empilhado(s::kTopo, -124, 1, s::kBotao));
    SceneObject& menu = s::Button("btVoltarMenu", caixa, "", s::Empilhado(s::kTopo, -124, 2, s::kBotao));
    s::AoClicar(continuar, hud, [](HUD& h) { h.PauseToggle(); });
    s::AoClicar(recomecar, hud, [](HUD& h) { h.ClickBotaoReplay(); });
    s::AoClicar(menu, hud, [](HUD& h) { h.ClickBotaoMenu(); });
    panel.SetActive(false);
    hud.panelMenuPausa = &panel;
    hud.lbPausado = &s::TextoDe(titulo);
    hud.lbContinuar = &s::LegendaDe(continuar);
    hud.lbRecomecar = &s::LegendaDe(recomecar);
    hud.lbBtVoltarMenu = &s::LegendaDe(menu);
    hud.btRetomarJogo = &continuar;
}

// Its buttons are the match controller's: it decides on the offer.
void BuildPanelReviver(SceneObject& canvas, HUD& hud, GameManager& gm) {
    SceneObject& panel = s::Layer("PanelReviver", canvas, s::kVeu);
    SceneObject& caixa = s::Panel("CaixaReviver", panel, s::Em(s::kCentro, {0, 0}, {560, 340}));
    SceneObject& oferta = s::Label("lbReviver", caixa, "", s::Em(s::kTopo, {0, -110}, {520, 160}), s::kFonteTexto);
    SceneObject& btSim = s::Button("btSimReviver", caixa, "", s::Em(s::kBase, {-135, 70}, s::kBotaoPequeno));
    SceneObject& btNao = s::Button("btNaoReviver", caixa, "", s::Em(s::kBase, {135, 70}, s::kBotaoPequeno));
    s::AoClicar(btSim, gm, [](GameManager& g) { g.VerRewarded(); });
    s::AoClicar(btNao, gm, [](GameManager& g) { g.CancelarReward(); });
    panel.SetActive(false);
    hud.panelReviver = &panel;
    hud.btSimReviver = &s::BotaoDe(btSim);
    hud.btNaoReviver = &s::BotaoDe(btNao);
    hud.lbReviver = &s::TextoDe(oferta);
    hud.lbBtSimReviver = &s::LegendaDe(btSim);
    hud.lbBtNaoReviver = &s::LegendaDe(btNao);
}

}  // namespace

HUD& BuildOverlay(GameManager& gm, zalvora::Bola& bola) {
    SceneObject& canvas = s::Canvas("HUDCanvas", kOrdemOverlay);
    auto& hud = canvas.AddComponent<HUD>();
    hud.canvasScaler = canvas.GetComponent<platform::CanvasScaler>();
    hud.gameManager = &gm;
    hud.guiSkin = s::GuiSkin();
    hud.scriptBola = &bola;

    BuildPanelPorTempo(canvas, hud);
    BuildTextoGol(canvas, hud);
    BuildAvisoDoChute(canvas, gm);
    BuildAvisoTrofeu(canvas);
    BuildPanelInGame(canvas, hud);
    BuildPanelReviver(canvas, hud, gm);
    BuildMenuPausa(canvas, hud);
    // Drawn last, over everything else of the overlay; the leaderboard over
    // the game-over panel.
    zalvora::TelaGameOverManager& gameOver = BuildGameOver(canvas, hud);
    gameOver.telaPlacares = &BuildPlacares(canvas);
    BuildMira(bola);
    BuildVideoSimulado(*hud.panelReviver);
    gm.hud = &hud;
    return hud;
}

}  // namespace content::screens
