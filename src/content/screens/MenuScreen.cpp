// The main menu: the main panel, the mode selection and the instructions,
// with the settings area (OptionsScreen.cpp); every page has its back
// button next to its way in, and the back key closes it too. MenuManager
// sets every caption.
#include "content/screens/MenuScreen.h"

#include "content/Skin.h"
#include "content/screens/OptionsScreen.h"
#include "content/screens/TextoDaTabela.h"
#include "game/HUD.h"
#include "game/interface/TelaPlacares.h"
#include "game/managers/GameManager.h"
#include "game/managers/MenuManager.h"
#include "game/managers/TelaGameOverManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace content::screens {

namespace s = content::skin;
using platform::SceneObject;
using zalvora::MenuManager;
using zalvora::ModoDeJogo;

namespace {

// The back buttons of the mode selection and the instructions share this size. The settings area
// writes 300 by 56 out by itself, so a change here must be made there too if the buttons are to
// stay alike.
constexpr glm::vec2 kVoltar{300.f, 56.f};

// A page: a filling layer with its backdrop, hidden until opened.
SceneObject& Page(const std::string& name, SceneObject& parent, glm::vec2 backdrop) {
    // The backdrop is made before the caller adds anything, so the page's own texts and buttons
    // come after it and draw over it.
    SceneObject& p = s::Layer(name, parent);
    s::FundoDaPagina(name + "Fundo", p, backdrop);
    p.SetActive(false);
    return p;
}

// Unlike the pages made with Page, this panel is left active. The backdrop can follow the game's
// name because they do not overlap: the name reaches down to 262 - 60 = 202, the backdrop up to
// -30 + 220 = 190.
void BuildMainPanel(MenuManager& m, SceneObject& root) {
    SceneObject& p = s::Layer("PanelMenuPrincipal", root);
    m.panelMenuPrincipal = &p;
    s::NomeDoJogo("lbNomeDoJogo", p, s::Em(s::kCentro, {0, 262}, {620, 120}));
    s::FundoDaPagina("PanelMenuPrincipalFundo", p, {460, 440}, {0, -30});
    // The order matters: the index sets a button's place in the stack, and the lines below pick
    // buttons, captions and click actions by the same index. Moving a name means moving all of
    // these with it.
    const char* nomes[] = {"btJogar", "btVerPlacares", "btInstrucoes", "btConfiguracoes", "btSair"};
    SceneObject* b[5];
    for (int i = 0; i < 5; ++i) b[i] = &s::Button(nomes[i], p, "", s::Empilhado(s::kCentro, 160, i, s::kBotao));
    // MenuManager gets the button itself for the first three only; of the settings and quit
    // buttons it gets just the caption.
    m.btJogar = &s::BotaoDe(*b[0]);
    m.btVerPlacares = &s::BotaoDe(*b[1]);
    m.btInstrucoes = &s::BotaoDe(*b[2]);
    m.lbJogar = &s::LegendaDe(*b[0]);
    m.lbPlacares = &s::LegendaDe(*b[1]);
    m.lbInstrucoes = &s::LegendaDe(*b[2]);
    m.lbConfiguracoes = &s::LegendaDe(*b[3]);
    m.lbSair = &s::LegendaDe(*b[4]);
    s::AoClicar(*b[0], m, [](MenuManager& mm) { mm.ToggleSelecaoDeModo(true); });
    s::AoClicar(*b[1], m, [](MenuManager& mm) { mm.TogglePlacares(true); });
    s::AoClicar(*b[2], m, [](MenuManager& mm) { mm.ToggleInstrucoes(true); });
    s::AoClicar(*b[3], m, [](MenuManager& mm) { mm.ToggleConfiguracoes(true); });
    s::AoClicar(*b[4], m, [](MenuManager& mm) { mm.SairDoJogo(); });
}

void BuildModeSelection(MenuManager& m, SceneObject& root) {
    // The backdrop reaches 210 units above and below the centre, and the back button ends at -140
    // - 28 = -168, so everything stays on it.
    SceneObject& p = Page("PanelSelecaoModo", root, {580, 420});
    m.panelSelecaoModo = &p;
    m.lbPModoJogo = &s::TextoDe(s::Title("lbPModoJogo", p, "", s::Em(s::kCentro, {0, 150}, {560, 70})));
    m.lbPModoJogo->fontSize = s::kFonteBotao;  // the longest heading, in Italian, stays on one line
    SceneObject& normal = s::Button("btModoNormal", p, "", s::Em(s::kCentro, {0, 55}, s::kBotao));
    SceneObject& tempo = s::Button("btModoTempo", p, "", s::Em(s::kCentro, {0, -25}, s::kBotao));
    SceneObject& voltar = s::Button("btVoltarPMJ", p, "", s::Em(s::kCentro, {0, -140}, kVoltar), 26);
    m.btModoNormal = &s::BotaoDe(normal);
    m.lbNormal = &s::LegendaDe(normal);
    m.lbTempo = &s::LegendaDe(tempo);
    m.lbBtVoltarPMJ = &s::LegendaDe(voltar);
    // Both buttons start the match through the same call and differ only in the mode. Neither
    // closes this page, so what becomes of the menu is left to Jogar.
    s::AoClicar(normal, m, [](MenuManager& mm) { mm.Jogar(ModoDeJogo::NORMAL); });
    s::AoClicar(tempo, m, [](MenuManager& mm) { mm.Jogar(ModoDeJogo::POR_TEMPO); });
    s::AoClicar(voltar, m, [](MenuManager& mm) { mm.ToggleSelecaoDeModo(false); });
}

void BuildInstructions(MenuManager& m, SceneObject& root) {
    SceneObject& p = Page("PanelInstrucoes", root, {600, 640});
    m.panelInstrucoes = &p;
    m.lbPnInstrucoes = &s::TextoDe(s::Title("lbPnInstrucoes", p, "", s::Em(s::kCentro, {0, 272}, {560, 64})));
    m.lbPnInstrucoes->fontSize = s::kFonteSubtitulo;
    // The boxes are stacked closely: the title ends at 240, this text runs from 230 to -142, the
    // pointer text from -146 to -230, and the back button starts at -240. Making one taller means
    // moving its neighbours.
    platform::Text& texto =
        s::TextoDe(s::Label("textoInstrucoes", p, "", s::Em(s::kCentro, {0, 44}, {550, 372}), s::kFontePequena));
    texto.alignment = platform::TextAnchor::UpperLeft;
    texto.wrap = true;
    m.textoInstrucoes = &texto;
    // Below the crosshair's instructions, the gesture of mouse and touch play.
    platform::Text& ponteiro = s::TextoDe(
        s::Label("textoInstrucoesPonteiro", p, "", s::Em(s::kCentro, {0, -188}, {550, 84}), s::kFontePequena, s::kDestaque));
    ponteiro.alignment = platform::TextAnchor::UpperLeft;
    ponteiro.wrap = true;
    // The component sits on the page, not on the label, so it refills the label whenever the page
    // is shown and picks up a language changed in between. Ligar also fills it once right away.
    p.AddComponent<content::TextoDaTabela>().Ligar(ponteiro, zalvora::TextosExtras::COMO_JOGAR_PONTEIRO);
    SceneObject& voltar = s::Button("btVoltarPnInstrucoes", p, "", s::Em(s::kCentro, {0, -268}, kVoltar), 26);
    m.btVoltarPnInstrucoes = &s::BotaoDe(voltar);
    m.lbBtVoltarPnInstrucoes = &s::LegendaDe(voltar);
    s::AoClicar(voltar, m, [](MenuManager& mm) { mm.ToggleInstrucoes(false); });
}

}  // namespace

// The overlay must be built before this runs, since its panels and buttons are read here once.
// Fields set on the HUD later would not reach the menu.
MenuManager& BuildMenuScreen(zalvora::GameManager& gameManager, zalvora::HUD& overlay) {
    // Under the overlay's canvas, so the leaderboard screen opened from here shows over the menu.
    SceneObject& root = s::CanvasDoMenu("Menu", 5);
    // On the root, the group covers the main panel and the other pages together.
    auto& group = root.AddComponent<platform::CanvasGroup>();
    auto& m = root.AddComponent<MenuManager>();
    m.gameManager = &gameManager;
    m.mPrincipalCG = &group;
    // The leaderboard screen belongs to the game-over screen; without one, panelPlacares keeps its
    // initial value.
    if (zalvora::TelaGameOverManager* gameOver = overlay.telaGameOver.Get()) m.panelPlacares = gameOver->telaPlacares;
    m.btPause = overlay.btPause;
    m.panelMenuInGame = overlay.panelMenuInGame;
    BuildMainPanel(m, root);
    BuildModeSelection(m, root);
    BuildInstructions(m, root);
    // The returned OptionsManager is not needed here, because the call itself stores the settings
    // panels and the back button in m.
    BuildOptionsScreen(m, root);
    return m;
}

}  // namespace content::screens
