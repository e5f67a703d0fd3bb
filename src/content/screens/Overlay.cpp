// The overlay canvas and the panels of the match itself: pause button,
// clock, goal text, pause menu, revive panel; then the game-over and
// leaderboard screens and the crosshair, each built in its own file.
#include "content/screens/Overlay.h"

#include "content/Skin.h"
#include "game/HUD.h"
#include "game/helpers/IdiomaHelper.h"
#include "game/helpers/TextosHelper.h"
#include "game/interface/AvisoTrofeu.h"
#include "game/interface/MiraNaTela.h"
#include "game/managers/GameManager.h"
#include "game/managers/TelaGameOverManager.h"
#include "game/misc/Bola.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace content::screens {

namespace s = content::skin;
using Place = content::skin::Place;
using platform::SceneObject;
using zalvora::HUD;
using zalvora::Textos;
using zalvora::TextosHelper;

namespace {

constexpr int kOrdemOverlay = 10;  // over the menu's canvas


template <class F>
void OnClick(SceneObject& button, platform::Ref<HUD> hud, F f) {
    s::BotaoDe(button).onClick.AddListener([hud, f] {
        if (HUD* h = hud.Get()) f(*h);
    });
}

// The pause button in the top-right corner, with its pause and resume faces.
SceneObject& BuildPanelInGame(SceneObject& canvas, HUD& hud) {
    SceneObject& panel = s::Layer("PanelMenuInGame", canvas);
    SceneObject& bt = s::IconButton("btPause", panel, s::Em({1, 1}, {-64, -64}, s::kBotaoQuadrado));
    SceneObject& pausa = s::Label("lbBtPause", bt, "II", s::Em({0.5f, 0.5f}, {0, 0}, s::kBotaoQuadrado), 34,
                                  s::kTextoEscuro);
    s::TextoDe(pausa).bold = true;
    SceneObject& retomar = s::Label("lbBtRetomar", bt, "\u25B6", s::Em({0.5f, 0.5f}, {3, 0}, s::kBotaoQuadrado), 34,
                                    s::kTextoEscuro);
    retomar.SetActive(false);
    OnClick(bt, &hud, [](HUD& h) { h.PauseToggle(); });
    hud.lbBtPause = &pausa;
    hud.lbBtRetomar = &retomar;
    hud.btPause = &bt;
    panel.SetActive(false);
    hud.panelMenuInGame = &panel;
    return bt;
}

// The time-trial clock, top left (no attempt markers are drawn in that mode).
void BuildPanelPorTempo(SceneObject& canvas, HUD& hud) {
    SceneObject& panel = s::Layer("PanelHUDporTempo", canvas);
    SceneObject& caixa = s::Panel("CaixaTempo", panel, s::Em({0, 1}, {130, -60}, {200, 76}));
    SceneObject& relogio = s::Label("lbTempoRestante", caixa, "01:30", s::Em({0.5f, 0.5f}, {0, 0}, {200, 76}), 44);
    s::TextoDe(relogio).bold = true;
    panel.SetActive(false);
    hud.panelHUDporTempo = &panel;
    hud.lbTempoRestante = &s::TextoDe(relogio);
}

// The goal text that slides across the middle of the screen.
void BuildTextoGol(SceneObject& canvas, HUD& hud) {
    SceneObject& camada = s::Layer("CamadaGol", canvas);
    SceneObject& gol = s::Label("lbGol", camada, TextosHelper::GetTexto(Textos::GOOOL),
                                s::Em({0.5f, 0.5f}, {-150, 120}, {640, 130}), 88, s::kDestaque);
    s::TextoDe(gol).bold = true;
    s::TextoDe(gol).wrap = false;
    gol.SetActive(false);
    hud.lbGol = &s::TextoDe(gol);
}

void BuildMenuPausa(SceneObject& canvas, HUD& hud) {
    SceneObject& panel = s::Layer("PanelMenuPausa", canvas, s::kVeu);
    SceneObject& caixa = s::Panel("CaixaPausa", panel, s::Em({0.5f, 0.5f}, {0, 0}, {520, 400}));
    SceneObject& titulo = s::Title("lbPausado", caixa, TextosHelper::GetTexto(Textos::PAUSADO),
                                   s::Em({0.5f, 1}, {0, -62}, {500, 70}));
    const glm::vec2 a{0.5f, 1};
    SceneObject& continuar = s::Button("btRetomarJogo", caixa, TextosHelper::GetTexto(Textos::CONTINUAR),
                                       s::Empilhado(a, -124, 0, s::kBotao));
    SceneObject& recomecar = s::Button("btRecomecar", caixa, TextosHelper::GetTexto(Textos::RECOMECAR),
                                       s::Empilhado(a, -124, 1, s::kBotao));
    SceneObject& menu = s::Button("btVoltarMenu", caixa, TextoMenu(), s::Empilhado(a, -124, 2, s::kBotao));
    OnClick(continuar, &hud, [](HUD& h) { h.PauseToggle(); });
    OnClick(recomecar, &hud, [](HUD& h) { h.ClickBotaoReplay(); });
    OnClick(menu, &hud, [](HUD& h) { h.ClickBotaoMenu(); });
    panel.SetActive(false);
    hud.panelMenuPausa = &panel;
    hud.lbPausado = &s::TextoDe(titulo);
    hud.lbContinuar = &s::LegendaDe(continuar);
    hud.lbRecomecar = &s::LegendaDe(recomecar);
    hud.btRetomarJogo = &continuar;
    hud.btVoltarMenu = &menu;
}

void BuildPanelReviver(SceneObject& canvas, HUD& hud, zalvora::GameManager& gm) {
    SceneObject& panel = s::Layer("PanelReviver", canvas, s::kVeu);
    SceneObject& caixa = s::Panel("CaixaReviver", panel, s::Em({0.5f, 0.5f}, {0, 0}, {560, 340}));
    SceneObject& oferta = s::Label("lbReviver", caixa, TextosHelper::GetTexto(Textos::ASSISTIR_VIDEO),
                                   s::Em({0.5f, 1}, {0, -110}, {520, 160}), s::kFonteTexto);
    const Place sim = s::Em({0.5f, 0}, {-135, 70}, s::kBotaoPequeno);
    const Place nao = s::Em({0.5f, 0}, {135, 70}, s::kBotaoPequeno);
    SceneObject& btSim = s::Button("btSimReviver", caixa, TextosHelper::GetTexto(Textos::ASSISTIR), sim);
    SceneObject& btNao = s::Button("btNaoReviver", caixa, TextosHelper::GetTexto(Textos::NAO), nao);
    platform::Ref<zalvora::GameManager> g(&gm);
    s::BotaoDe(btSim).onClick.AddListener([g] {
        if (g) g->VerRewarded();
    });
    s::BotaoDe(btNao).onClick.AddListener([g] {
        if (g) g->CancelarReward();
    });
    panel.SetActive(false);
    hud.panelReviver = &panel;
    hud.btSimReviver = &s::BotaoDe(btSim);
    hud.btNaoReviver = &s::BotaoDe(btNao);
    hud.lbReviver = &s::TextoDe(oferta);
    hud.lbBtSimReviver = &s::LegendaDe(btSim);
    hud.lbBtNaoReviver = &s::LegendaDe(btNao);
}

// The crosshair of gamepad aiming: the ball moves the object to the screen
// point just below the aim point; the ring sits just above it, on the aim.
void BuildMira(zalvora::Bola& bola) {
    SceneObject& canvas = SceneObject::Create("MiraCanvas");
    canvas.AddComponent<platform::Canvas>().sortingOrder = kOrdemOverlay - 1;
    SceneObject& mira = SceneObject::Create("MiraUI", &canvas);
    auto& rt = mira.AddComponent<platform::RectTransform>();
    rt.Place({0, 0}, {0, 0}, {64, 64});
    rt.pivot = {0.5f, 0.f};
    auto& img = mira.AddComponent<platform::Image>();
    img.texture = s::TexturaMira();
    img.raycastTarget = false;
    mira.AddComponent<zalvora::MiraNaTela>();
    mira.SetActive(false);
    bola.miraUI = &mira;
}

void BuildAvisoTrofeu(SceneObject& canvas) {
    // Right side, below the pause button: clear of the goal count at the top
    // centre and of the attempt markers on the left.
    SceneObject& camada = s::Layer("AvisoTrofeu", canvas);
    SceneObject& caixa = s::Panel("CaixaTrofeu", camada, s::Em({1, 1}, {-200, -172}, {360, 84}));
    SceneObject& medalha = s::Image("imgTrofeu", caixa, glm::vec4(1.f), s::Em({0, 0.5f}, {46, 0}, {64, 64}));
    SceneObject& nome = s::Label("lbTrofeu", caixa, "", s::Em({0, 0.5f}, {222, 0}, {270, 76}), s::kFontePequena);
    s::TextoDe(nome).alignment = platform::TextAnchor::MiddleLeft;
    auto& a = camada.AddComponent<zalvora::AvisoTrofeu>();
    a.caixa = &caixa;
    a.imagem = medalha.GetComponent<platform::Image>();
    a.lbNome = &s::TextoDe(nome);
    a.texturaDe = [](zalvora::TrofeusEnum t) { return s::TexturaTrofeu(t); };
    a.nomeDe = [](zalvora::TrofeusEnum t) { return s::NomeTrofeu(t); };
    caixa.SetActive(false);
}

}  // namespace

const char* TextoMenu() {
    switch (zalvora::IdiomaHelper::GetIdioma()) {
        case zalvora::Idioma::ESPANHOL: return "Men\u00FA";
        case zalvora::Idioma::ALEMAO: return "Men\u00FC";
        default: return "Menu";
    }
}

Overlay BuildOverlay(zalvora::GameManager& gm, zalvora::Bola& bola) {
    SceneObject& canvas = s::Canvas("HUDCanvas", kOrdemOverlay);
    auto& hud = canvas.AddComponent<HUD>();
    hud.canvasScaler = canvas.GetComponent<platform::CanvasScaler>();
    hud.gameManager = &gm;
    hud.guiSkin = s::GuiSkin();
    hud.scriptBola = &bola;

    Overlay out;
    out.hud = &hud;
    out.canvas = &canvas;
    BuildPanelPorTempo(canvas, hud);
    BuildTextoGol(canvas, hud);
    BuildAvisoTrofeu(canvas);
    out.btPause = &BuildPanelInGame(canvas, hud);
    BuildPanelReviver(canvas, hud, gm);
    BuildMenuPausa(canvas, hud);
    // Drawn last, over everything else of the overlay; the leaderboard over
    // the game-over panel.
    zalvora::TelaGameOverManager& gameOver = BuildTelaGameOver(canvas, hud);
    zalvora::TelaPlacares& placares = BuildTelaPlacares(canvas);
    gameOver.telaPlacares = &placares;
    out.telaPlacares = &placares;
    BuildMira(bola);
    gm.hud = &hud;
    return out;
}

}  // namespace content::screens
