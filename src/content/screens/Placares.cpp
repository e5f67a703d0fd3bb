// The leaderboard screen: title, ten lines in a fixed pitch so the dotted
// leaders line up, the two mode buttons and back. TelaPlacares fills the
// lines and captions when it opens.
#include "content/screens/Placares.h"

#include "content/Skin.h"
#include "game/interface/TelaPlacares.h"
#include "platform/core/SceneObject.h"

namespace content::screens {

namespace s = content::skin;
using platform::SceneObject;
using zalvora::ModoDeJogo;
using zalvora::TelaPlacares;

namespace {
// The lines must end above the mode buttons. The tenth is centred 118 + 9 * 40 = 478 below the top
// and ends at 497; the buttons start at 720 - 158 = 562.
constexpr int kLinhas = 10;
constexpr float kFonteLinha = 22.f;
// A cell is 22 * 0.6 = 13.2 units wide, so 31 letters fit in the 410 units of a line. Wrapping is
// off, so a longer text would not break into a second line.
constexpr float kCelula = 0.6f;  // em fraction of one letter's cell
}  // namespace

// Both the game-over screen and the menu use the one screen made here.
TelaPlacares& BuildPlacares(SceneObject& canvas) {
    SceneObject& panel = s::Layer("TelaPlacares", canvas, glm::vec4(0.f, 0.f, 0.f, 0.7f));
    auto& tela = panel.AddComponent<TelaPlacares>();
    SceneObject& caixa = s::Panel("CaixaPlacares", panel, s::Em(s::kCentro, {0, 0}, {560, 720}));
    SceneObject& titulo = s::Title("lbPlacares", caixa, "", s::Em(s::kTopo, {0, -50}, {520, 64}));
    for (int i = 0; i < kLinhas; ++i) {
        const s::Place lugar = s::Em(s::kTopo, {0, -118.f - 40.f * static_cast<float>(i)}, {410, 38});
        // Object names count from 1 while the index counts from 0, so txtPlacares[0] is
        // txtPlacar1.
        SceneObject& linha = s::Label("txtPlacar" + std::to_string(i + 1), caixa,
                                      std::string(TelaPlacares::kLinhaVazia), lugar, kFonteLinha);
        platform::Text& t = s::TextoDe(linha);
        t.alignment = platform::TextAnchor::MiddleLeft;
        t.wrap = false;
        t.cellWidth = kCelula;
        // Added from top to bottom, so an index in the list is also the position on the screen.
        tela.txtPlacares.emplace_back(&t);
    }
    // The two mode buttons sit side by side with 14 units between them, from -257 to -7 and from 7
    // to 257.
    SceneObject& btNormal = s::Button("btNormal", caixa, "", s::Em(s::kBase, {-132, 128}, {250, 60}));
    SceneObject& btTempo = s::Button("btTempo", caixa, "", s::Em(s::kBase, {132, 128}, {250, 60}));
    SceneObject& btVoltar = s::Button("btVoltarPlacares", caixa, "", s::Em(s::kBase, {0, 50}, s::kBotaoPequeno));
    s::AoClicar(btNormal, tela, [](TelaPlacares& t) { t.TrocarModoDeJogoApresentado(ModoDeJogo::NORMAL); });
    s::AoClicar(btTempo, tela, [](TelaPlacares& t) { t.TrocarModoDeJogoApresentado(ModoDeJogo::POR_TEMPO); });
    // The screen closes itself instead of calling the menu, so the button works the same wherever
    // it was opened from.
    s::AoClicar(btVoltar, tela, [](TelaPlacares& t) { t.Fechar(); });

    tela.btNormal = &s::BotaoDe(btNormal);
    tela.btTempo = &s::BotaoDe(btTempo);
    tela.lbPlacares = &s::TextoDe(titulo);
    tela.lbBtNormal = &s::LegendaDe(btNormal);
    tela.lbBtPorTempo = &s::LegendaDe(btTempo);
    tela.lbBtVoltar = &s::LegendaDe(btVoltar);
    panel.SetActive(false);
    return tela;
}

}  // namespace content::screens
