// The game-over panel: title, the goals caption with the counted total, the
// name field and save button, the leaderboard, play-again and menu buttons.
// TelaGameOverManager sets the captions and the name field's placeholder
// each time the panel shows.
#include "content/screens/GameOver.h"

#include "content/Skin.h"
#include "game/HUD.h"
#include "game/managers/TelaGameOverManager.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"

namespace content::screens {

namespace s = content::skin;
using platform::SceneObject;
using zalvora::HUD;
using zalvora::TelaGameOverManager;

namespace {
constexpr int kLimiteNome = 20;
}  // namespace

TelaGameOverManager& BuildGameOver(SceneObject& canvas, HUD& hud) {
    SceneObject& panel = s::Layer("PanelGameOver", canvas, s::kVeu);
    auto& grupo = panel.AddComponent<platform::CanvasGroup>();
    auto& tela = panel.AddComponent<TelaGameOverManager>();
    SceneObject& caixa = s::Panel("CaixaGameOver", panel, s::Em(s::kCentro, {0, 0}, {560, 720}));

    SceneObject& titulo = s::Title("lbGameOver", caixa, "", s::Em(s::kTopo, {0, -60}, {520, 70}));

    // The points: the caption and the counted total; once saved, they move
    // down into the room the save panel leaves.
    SceneObject& pontos = s::Grupo("PanelPontos", caixa, s::Em(s::kCentro, {0, 185}, {520, 140}));
    SceneObject& lbGols =
        s::Label("lbGols", pontos, "", s::Em(s::kTopo, {0, -25}, {500, 40}), s::kFonteSubtitulo * 0.8f);
    SceneObject& total = s::Label("lbGolsFinal", pontos, "0", s::Em(s::kBase, {0, 48}, {500, 90}), 80, s::kDestaque);
    s::TextoDe(total).bold = true;

    // The screen's buttons; while the leaderboard is open they hide, the save
    // panel with them, so the focus never wanders under the leaderboard.
    SceneObject& botoes = s::Layer("PanelBotoes", caixa);

    SceneObject& salvar = s::Grupo("PanelSalvarPontos", botoes, s::Em(s::kCentro, {0, 10}, {520, 200}));
    SceneObject& pergunta = s::Label("lbPSalvarPlacar", salvar, "", s::Em(s::kTopo, {0, -20}, {500, 40}));
    SceneObject& campo = s::InputField("inputNome", salvar, "", kLimiteNome, s::Em(s::kCentro, {0, 8}, {460, 58}));
    SceneObject& btSalvar = s::Button("btSalvar", salvar, "", s::Em(s::kBase, {0, 30}, s::kBotaoPequeno));

    SceneObject& btPlacares = s::Button("btPlacares", botoes, "", s::Em(s::kBase, {0, 140}, {500, 60}));
    SceneObject& btDeNovo = s::Button("btJogarDeNovo", botoes, "", s::Em(s::kBase, {-127, 58}, {246, 60}));
    SceneObject& btMenu = s::Button("btMenuGameOver", botoes, "", s::Em(s::kBase, {127, 58}, {246, 60}));

    auto& field = *campo.GetComponent<platform::InputField>();
    s::Ligar(field.onSelect, tela, [](TelaGameOverManager& t) { t.SelecionaInputField(); });
    // Enter in the field saves; leaving the field otherwise does not.
    s::Ligar(field.onEndEdit, tela, [](TelaGameOverManager& t) {
        if (platform::Input::GetKeyDown(platform::Key::Enter)) t.SalvarNomeNoPlacar();
    });
    s::AoClicar(btSalvar, tela, [](TelaGameOverManager& t) { t.SalvarNomeNoPlacar(); });
    s::AoClicar(btPlacares, tela, [](TelaGameOverManager& t) { t.ClickBotaoPlacares(); });
    s::AoClicar(btDeNovo, hud, [](HUD& h) { h.ClickBotaoReplay(); });
    s::AoClicar(btMenu, hud, [](HUD& h) { h.ClickBotaoMenu(); });

    tela.inputField = &field;
    tela.panelSalvarPontos = &salvar;
    tela.transforPanelPontos = pontos.GetComponent<platform::RectTransform>();
    tela.lbGameOver = &s::TextoDe(titulo);
    tela.lbBtDeNovo = &s::LegendaDe(btDeNovo);
    tela.lbBtPlacares = &s::LegendaDe(btPlacares);
    tela.lbPSalvarPlacar = &s::TextoDe(pergunta);
    tela.lbSalvar = &s::LegendaDe(btSalvar);
    tela.lbGols = &s::TextoDe(lbGols);
    tela.panelBotoes = &botoes;
    tela.btPlacares = &s::BotaoDe(btPlacares);
    tela.lbBtMenu = &s::LegendaDe(btMenu);

    panel.SetActive(false);
    hud.panelGameOver = &panel;
    hud.gameOverCanvasGroup = &grupo;
    hud.btJogarDeNovo = &s::BotaoDe(btDeNovo);
    hud.lbGolsFinal = &s::TextoDe(total);
    hud.telaGameOver = &tela;
    return tela;
}

}  // namespace content::screens
