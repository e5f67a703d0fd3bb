// The main menu: the main panel, the mode selection and the instructions,
// with the settings area (OptionsScreen.cpp); every page has its back
// button next to its way in, and the back key closes it too.
#include "content/MatchSounds.h"
#include "content/Skin.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "content/screens/FrontEndScreens.h"
#include "content/screens/OptionsScreen.h"
#include "content/screens/Overlay.h"
#include "game/HUD.h"
#include "game/interface/TelaPlacares.h"
#include "game/helpers/DevHelper.h"
#include "game/helpers/NavegacaoPorTeclas.h"
#include "game/managers/GameManager.h"
#include "game/managers/MenuManager.h"
#include "game/managers/OptionsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Canvas.h"

namespace content {
namespace {
using platform::SceneObject;
using zalvora::MenuManager;
using zalvora::ModoDeJogo;
using Place = skin::Place;

constexpr glm::vec2 kVoltar{300.f, 56.f};

Place At(glm::vec2 position, glm::vec2 size) { return {glm::vec2(0.5f), position, size}; }
platform::Button* AsButton(SceneObject& o) { return o.GetComponent<platform::Button>(); }

// Calls action on the menu when the button is clicked (while the menu lives).
template <typename Fn>
void OnClick(SceneObject& button, MenuManager& m, Fn action) {
    platform::Ref<MenuManager> menu(&m);
    AsButton(button)->onClick.AddListener([menu, action] {
        if (MenuManager* mm = menu.Get()) action(*mm);
    });
}

// A page: a filling layer with its backdrop, hidden until opened.
SceneObject& Page(const std::string& name, SceneObject& parent, glm::vec2 backdrop) {
    SceneObject& p = skin::Layer(name, parent);
    skin::FundoDaPagina(name + "Fundo", p, backdrop);
    p.SetActive(false);
    return p;
}

void BuildMainPanel(MenuManager& m, SceneObject& root) {
    SceneObject& p = skin::Layer("PanelMenuPrincipal", root);
    m.panelMenuPrincipal = &p;
    skin::NomeDoJogo("lbNomeDoJogo", p, At({0, 262}, {620, 120}));
    skin::FundoDaPagina("PanelMenuPrincipalFundo", p, {460, 440}, {0, -30});
    const char* nomes[] = {"btJogar", "btVerPlacares", "btInstrucoes", "btConfiguracoes", "btSair"};
    SceneObject* b[5];
    for (int i = 0; i < 5; ++i) b[i] = &skin::Button(nomes[i], p, "", skin::Empilhado(glm::vec2(0.5f), 160, i, skin::kBotao));
    m.btJogar = AsButton(*b[0]);
    m.btVerPlacares = AsButton(*b[1]);
    m.btInstrucoes = AsButton(*b[2]);
    m.lbJogar = &skin::LegendaDe(*b[0]);
    m.lbPlacares = &skin::LegendaDe(*b[1]);
    m.lbInstrucoes = &skin::LegendaDe(*b[2]);
    m.lbConfiguracoes = &skin::LegendaDe(*b[3]);
    m.lbSair = &skin::LegendaDe(*b[4]);
    OnClick(*b[0], m, [](MenuManager& mm) { mm.ToggleSelecaoDeModo(true); });
    OnClick(*b[1], m, [](MenuManager& mm) { mm.TogglePlacares(true); });
    OnClick(*b[2], m, [](MenuManager& mm) { mm.ToggleInstrucoes(true); });
    OnClick(*b[3], m, [](MenuManager& mm) { mm.ToggleConfiguracoes(true); });
    OnClick(*b[4], m, [](MenuManager& mm) { mm.SairDoJogo(); });
}

void BuildModeSelection(MenuManager& m, SceneObject& root) {
    SceneObject& p = Page("PanelSelecaoModo", root, {580, 420});
    m.panelSelecaoModo = &p;
    m.lbPModoJogo = &skin::TextoDe(skin::Title("lbPModoJogo", p, "", At({0, 150}, {560, 70})));
    m.lbPModoJogo->fontSize = skin::kFonteBotao;  // the longest heading, in Italian, stays on one line
    SceneObject& normal = skin::Button("btModoNormal", p, "", At({0, 55}, skin::kBotao));
    SceneObject& tempo = skin::Button("btModoTempo", p, "", At({0, -25}, skin::kBotao));
    SceneObject& voltar = skin::Button("btVoltarPMJ", p, "", At({0, -140}, kVoltar), 26);
    m.btModoNormal = AsButton(normal);
    m.lbNormal = &skin::LegendaDe(normal);
    m.lbTempo = &skin::LegendaDe(tempo);
    m.lbBtVoltarPMJ = &skin::LegendaDe(voltar);
    OnClick(normal, m, [](MenuManager& mm) { mm.Jogar(ModoDeJogo::NORMAL); });
    OnClick(tempo, m, [](MenuManager& mm) { mm.Jogar(ModoDeJogo::POR_TEMPO); });
    OnClick(voltar, m, [](MenuManager& mm) { mm.ToggleSelecaoDeModo(false); });
}

void BuildInstructions(MenuManager& m, SceneObject& root) {
    SceneObject& p = Page("PanelInstrucoes", root, {600, 640});
    m.panelInstrucoes = &p;
    m.lbPnInstrucoes = &skin::TextoDe(skin::Title("lbPnInstrucoes", p, "", At({0, 272}, {560, 64})));
    m.lbPnInstrucoes->fontSize = skin::kFonteSubtitulo;
    platform::Text& texto =
        skin::TextoDe(skin::Label("textoInstrucoes", p, "", At({0, 20}, {550, 420}), skin::kFontePequena));
    texto.alignment = platform::TextAnchor::UpperLeft;
    texto.wrap = true;
    m.textoInstrucoes = &texto;
    SceneObject& voltar = skin::Button("btVoltarPnInstrucoes", p, "", At({0, -268}, kVoltar), 26);
    m.btVoltarPnInstrucoes = AsButton(voltar);
    m.lbBtVoltarPnInstrucoes = &skin::LegendaDe(voltar);
    OnClick(voltar, m, [](MenuManager& mm) { mm.ToggleInstrucoes(false); });
}

}  // namespace

MenuManager& BuildMenu(zalvora::GameManager& gameManager, const screens::Overlay& overlay) {
    // Under the overlay's canvas, so the leaderboard screen opened from here shows over the menu.
    SceneObject& root = skin::CanvasDoMenu("Menu", 5);
    auto& group = root.AddComponent<platform::CanvasGroup>();
    auto& m = root.AddComponent<MenuManager>();
    m.gameManager = &gameManager;
    m.mPrincipalCG = &group;
    m.panelPlacares = overlay.telaPlacares;
    m.btPause = overlay.btPause;
    if (overlay.hud) m.panelMenuInGame = overlay.hud->panelMenuInGame;
    BuildMainPanel(m, root);
    BuildModeSelection(m, root);
    BuildInstructions(m, root);
    BuildOptionsArea(m, root);

    // Outside the menu's own object, which goes when a match starts.
    SceneObject& nav = SceneObject::Create("NavegacaoPorTeclas");
    auto& som = nav.AddComponent<platform::AudioSource>();
    som.clip = Sounds().clique;
    nav.AddComponent<zalvora::NavegacaoPorTeclas>().som = &som;
    SceneObject::Create("DevHelper").AddComponent<zalvora::DevHelper>();
    return m;
}

}  // namespace content
