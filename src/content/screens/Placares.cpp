// The leaderboard screen: title, ten lines in a fixed pitch so the dotted
// leaders line up, the two mode buttons and back.
#include "content/Skin.h"
#include "content/screens/Overlay.h"
#include "game/helpers/TextosHelper.h"
#include "game/interface/TelaPlacares.h"
#include "platform/core/SceneObject.h"

namespace content::screens {

namespace s = content::skin;
using Place = content::skin::Place;
using platform::SceneObject;
using zalvora::ModoDeJogo;
using zalvora::Textos;
using zalvora::TextosHelper;

namespace {
constexpr int kLinhas = 10;
constexpr float kFonteLinha = 22.f;
constexpr float kCelula = 0.6f;  // em fraction of one letter's cell

}  // namespace

zalvora::TelaPlacares& BuildTelaPlacares(SceneObject& canvas) {
    SceneObject& panel = s::Layer("TelaPlacares", canvas, glm::vec4(0.f, 0.f, 0.f, 0.7f));
    auto& tela = panel.AddComponent<zalvora::TelaPlacares>();
    SceneObject& caixa = s::Panel("CaixaPlacares", panel, s::Em({0.5f, 0.5f}, {0, 0}, {560, 720}));
    SceneObject& titulo = s::Title("lbPlacares", caixa, TextosHelper::GetTexto(Textos::PLACARES) + ":",
                                   s::Em({0.5f, 1}, {0, -50}, {520, 64}));
    for (int i = 0; i < kLinhas; ++i) {
        // append, not "..." + temporary: GCC 12's -Wrestrict false positive at -O3 on 32-bit ARM
        SceneObject& linha = s::Label(std::string("txtPlacar").append(std::to_string(i + 1)), caixa,
                                      std::string(zalvora::TelaPlacares::kLinhaVazia),
                                      s::Em({0.5f, 1}, {0, -118.f - 40.f * static_cast<float>(i)}, {410, 38}),
                                      kFonteLinha);
        platform::Text& t = s::TextoDe(linha);
        t.alignment = platform::TextAnchor::MiddleLeft;
        t.wrap = false;
        t.cellWidth = kCelula;
        tela.txtPlacares.emplace_back(&t);
    }
    SceneObject& btNormal = s::Button("btNormal", caixa, TextosHelper::GetTexto(Textos::NORMAL),
                                      s::Em({0.5f, 0}, {-132, 128}, {250, 60}));
    SceneObject& btTempo = s::Button("btTempo", caixa, TextosHelper::GetTexto(Textos::POR_TEMPO),
                                     s::Em({0.5f, 0}, {132, 128}, {250, 60}));
    SceneObject& btVoltar = s::Button("btVoltarPlacares", caixa, TextosHelper::GetTexto(Textos::VOLTAR),
                                      s::Em({0.5f, 0}, {0, 50}, s::kBotaoPequeno));
    platform::Ref<zalvora::TelaPlacares> t(&tela);
    s::BotaoDe(btNormal).onClick.AddListener([t] {
        if (t) t->TrocarModoDeJogoApresentado(ModoDeJogo::NORMAL);
    });
    s::BotaoDe(btTempo).onClick.AddListener([t] {
        if (t) t->TrocarModoDeJogoApresentado(ModoDeJogo::POR_TEMPO);
    });
    s::BotaoDe(btVoltar).onClick.AddListener([t] {
        if (t) t->Fechar();
    });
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
