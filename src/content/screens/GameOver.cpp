// The game-over panel: title, the goals caption with the counted total, the
// name field and save button, the leaderboard, play-again and menu buttons.
#include "content/Skin.h"
#include "content/screens/Overlay.h"
#include "game/HUD.h"
#include "game/helpers/TextosHelper.h"
#include "game/managers/TelaGameOverManager.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"

namespace content::screens {

namespace s = content::skin;
using Place = content::skin::Place;
using platform::SceneObject;
using zalvora::Textos;
using zalvora::TextosHelper;

namespace {
constexpr int kLimiteNome = 20;

}  // namespace

zalvora::TelaGameOverManager& BuildTelaGameOver(SceneObject& canvas, zalvora::HUD& hud) {
    SceneObject& panel = s::Layer("PanelGameOver", canvas, s::kVeu);
    auto& grupo = panel.AddComponent<platform::CanvasGroup>();
    auto& tela = panel.AddComponent<zalvora::TelaGameOverManager>();
    SceneObject& caixa = s::Panel("CaixaGameOver", panel, s::Em({0.5f, 0.5f}, {0, 0}, {560, 720}));

    SceneObject& titulo = s::Title("lbGameOver", caixa, TextosHelper::GetTexto(Textos::GAME_OVER),
                                   s::Em({0.5f, 1}, {0, -60}, {520, 70}));

    // The points: the caption and the counted total; once saved, they move
    // down into the room the save panel leaves.
    SceneObject& pontos = SceneObject::Create("PanelPontos", &caixa);
    auto& rtPontos = pontos.AddComponent<platform::RectTransform>();
    rtPontos.Place({0.5f, 0.5f}, {0, 185}, {520, 140});
    SceneObject& lbGols = s::Label("lbGols", pontos, TextosHelper::GetTexto(Textos::GOLS),
                                   s::Em({0.5f, 1}, {0, -25}, {500, 40}), s::kFonteSubtitulo * 0.8f);
    SceneObject& total = s::Label("lbGolsFinal", pontos, "0", s::Em({0.5f, 0}, {0, 48}, {500, 90}), 80, s::kDestaque);
    s::TextoDe(total).bold = true;

    // The screen's buttons; while the leaderboard is open they hide, the save
    // panel with them, so the focus never wanders under the leaderboard.
    SceneObject& botoes = SceneObject::Create("PanelBotoes", &caixa);
    botoes.AddComponent<platform::RectTransform>().Stretch();

    SceneObject& salvar = SceneObject::Create("PanelSalvarPontos", &botoes);
    salvar.AddComponent<platform::RectTransform>().Place({0.5f, 0.5f}, {0, 10}, {520, 200});
    SceneObject& pergunta = s::Label("lbPSalvarPlacar", salvar, TextosHelper::GetTexto(Textos::P_SALVAR_PLACAR),
                                     s::Em({0.5f, 1}, {0, -20}, {500, 40}));
    const std::string placeholder = TextosHelper::GetTexto(Textos::INSERIR_NOME);
    SceneObject& campo = s::InputField("inputNome", salvar, placeholder, kLimiteNome,
                                       s::Em({0.5f, 0.5f}, {0, 8}, {460, 58}));
    SceneObject& btSalvar = s::Button("btSalvar", salvar, TextosHelper::GetTexto(Textos::SALVAR),
                                      s::Em({0.5f, 0}, {0, 30}, s::kBotaoPequeno));

    const glm::vec2 base{0.5f, 0};
    SceneObject& btPlacares = s::Button("btPlacares", botoes, TextosHelper::GetTexto(Textos::PLACARES),
                                        s::Em(base, {0, 140}, {500, 60}));
    SceneObject& btDeNovo = s::Button("btJogarDeNovo", botoes, TextosHelper::GetTexto(Textos::DE_NOVO),
                                      s::Em(base, {-127, 58}, {246, 60}));
    SceneObject& btMenu = s::Button("btMenuGameOver", botoes, TextoMenu(), s::Em(base, {127, 58}, {246, 60}));

    // Bindings.
    platform::Ref<zalvora::TelaGameOverManager> t(&tela);
    platform::Ref<zalvora::HUD> h(&hud);
    auto& field = *campo.GetComponent<platform::InputField>();
    field.onSelect.AddListener([t] {
        if (t) t->SelecionaInputField();
    });
    // Enter in the field saves; leaving the field otherwise does not. An
    // Enter before any name was typed (the field empties as it takes the
    // focus) stores no blank line: the edit goes on.
    platform::Ref<platform::InputField> f(&field);
    field.onEndEdit.AddListener([t, f](const std::string& nome) {
        if (!t || !platform::Input::GetKeyDown(platform::Key::Enter)) return;
        if (nome.find_first_not_of(' ') == std::string::npos) {
            if (f) f->ActivateInputField();
            return;
        }
        t->SalvarNomeNoPlacar();
    });
    s::BotaoDe(btSalvar).onClick.AddListener([t] {
        if (t) t->SalvarNomeNoPlacar();
    });
    s::BotaoDe(btPlacares).onClick.AddListener([t] {
        if (t) t->ClickBotaoPlacares();
    });
    s::BotaoDe(btDeNovo).onClick.AddListener([h] {
        if (h) h->ClickBotaoReplay();
    });
    s::BotaoDe(btMenu).onClick.AddListener([h] {
        if (h) h->ClickBotaoMenu();
    });

    tela.inputField = &field;
    tela.txtGols = &s::TextoDe(total);
    tela.panelSalvarPontos = &salvar;
    tela.transforPanelPontos = &rtPontos;
    tela.lbGameOver = &s::TextoDe(titulo);
    tela.lbBtDeNovo = &s::LegendaDe(btDeNovo);
    tela.lbBtPlacares = &s::LegendaDe(btPlacares);
    tela.lbPSalvarPlacar = &s::TextoDe(pergunta);
    tela.lbSalvar = &s::LegendaDe(btSalvar);
    tela.lbGols = &s::TextoDe(lbGols);
    tela.panelBotoes = &botoes;
    tela.btPlacares = &s::BotaoDe(btPlacares);

    panel.SetActive(false);
    hud.panelGameOver = &panel;
    hud.gameOverCanvasGroup = &grupo;
    hud.btJogarDeNovo = &s::BotaoDe(btDeNovo);
    hud.lbGolsFinal = &s::TextoDe(total);
    hud.telaGameOver = &tela;
    return tela;
}

}  // namespace content::screens
