// The settings area: the settings page (language, audio, battery saving,
// screen fit, the way to the credits, the version) and the credits page;
// the back button below both goes back from the credits to the settings,
// and from the settings to the main panel.
#include "content/screens/OptionsScreen.h"

#include "content/Skin.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "game/managers/MenuManager.h"
#include "game/managers/OptionsManager.h"
#include "platform/ui/Toggle.h"

namespace content {
namespace {
using platform::SceneObject;
using zalvora::MenuManager;
using zalvora::OptionsManager;
using Place = skin::Place;

Place At(glm::vec2 position, glm::vec2 size) { return {glm::vec2(0.5f), position, size}; }
platform::Button* AsButton(SceneObject& o) { return o.GetComponent<platform::Button>(); }

template <typename Owner, typename Fn>
void OnClick(SceneObject& button, Owner& owner, Fn fn) {
    platform::Ref<Owner> ref(&owner);
    AsButton(button)->onClick.AddListener([ref, fn] {
        if (Owner* o = ref.Get()) fn(*o);
    });
}

platform::Text& Heading(const std::string& name, SceneObject& page) {
    platform::Text& t = skin::TextoDe(skin::Title(name, page, "", At({0, 272}, {560, 64})));
    t.fontSize = skin::kFonteSubtitulo;
    return t;
}

platform::Toggle& Switch(const std::string& name, SceneObject& page, float y, platform::Ref<platform::Text>& caption) {
    SceneObject& o = skin::Toggle(name, page, "", At({-200, y}, {46, 46}));
    caption = o.FindChild(name + "Text")->GetComponent<platform::Text>();
    return *o.GetComponent<platform::Toggle>();
}

void BuildSettingsPage(OptionsManager& o, MenuManager& m, SceneObject& area) {
    SceneObject& p = skin::Layer("PanelOpcoes", area);
    m.panelOpcoes = &p;
    o.lbCabecalho = &Heading("lbCabecalho", p);

    SceneObject& esq = skin::Button("btIdiomaEsq", p, "<", At({-190, 188}, {64, 56}), 30);
    o.lbIdioma = &skin::TextoDe(skin::Label("lbIdioma", p, "", At({0, 188}, {300, 56}), skin::kFonteBotao));
    o.lbIdioma->bold = true;
    SceneObject& dir = skin::Button("btIdiomaDir", p, ">", At({190, 188}, {64, 56}), 30);
    o.btIdiomaEsq = AsButton(esq);
    OnClick(esq, o, [](OptionsManager& x) { x.AlternarIdioma(-1); });
    OnClick(dir, o, [](OptionsManager& x) { x.AlternarIdioma(1); });

    platform::Ref<OptionsManager> ref(&o);
    platform::Toggle& audio = Switch("audioToggle", p, 110, o.lbAudio);
    o.audioToggle = &audio;
    audio.onValueChanged.AddListener([ref](bool) {
        if (OptionsManager* x = ref.Get()) x->ToggleAudio(true);
    });
    platform::Toggle& eco = Switch("economicoToggle", p, 40, o.lbEconomico);
    o.economicoToggle = &eco;
    eco.onValueChanged.AddListener([ref](bool) {
        if (OptionsManager* x = ref.Get()) x->ToggleEconomico(true);
    });

    platform::Text& ajuste = skin::TextoDe(skin::Label("lbAjusteTela", p, "", At({-115, -32}, {290, 52})));
    ajuste.alignment = platform::TextAnchor::MiddleLeft;
    o.lbAjusteTela = &ajuste;
    SceneObject& menos = skin::Button("btAjusteMenos", p, "-", At({80, -32}, {56, 52}), 30);
    o.lbValorAjusteTela = &skin::TextoDe(skin::Label("lbValorAjusteTela", p, "", At({165, -32}, {100, 52})));
    SceneObject& mais = skin::Button("btAjusteMais", p, "+", At({250, -32}, {56, 52}), 30);
    OnClick(menos, o, [](OptionsManager& x) { x.AlterarAjusteTela(-1); });
    OnClick(mais, o, [](OptionsManager& x) { x.AlterarAjusteTela(1); });

    SceneObject& creditos = skin::Button("btCreditos", p, "", At({0, -115}, {320, 56}), 26);
    o.lbBtCreditos = &skin::LegendaDe(creditos);
    OnClick(creditos, m, [](MenuManager& mm) { mm.ToggleCreditos(true); });
    o.lbVersao = &skin::TextoDe(
        skin::Label("lbVersao", p, "", At({0, -185}, {400, 30}), 18, skin::kTextoApagado));
}

void BuildCreditsPage(OptionsManager& o, MenuManager& m, SceneObject& area) {
    SceneObject& p = skin::Layer("PanelCreditos", area);
    m.panelCreditos = &p;
    o.lbCreditos = &Heading("lbCreditos", p);
    o.lbDesenvolvidoPor = &skin::TextoDe(skin::Label("lbDesenvolvidoPor", p, "", At({0, 130}, {560, 130})));
    o.lbAudioPor = &skin::TextoDe(skin::Label("lbAudioPor", p, "", At({0, -40}, {560, 130})));
    p.SetActive(false);
}

}  // namespace

OptionsManager& BuildOptionsArea(MenuManager& m, SceneObject& root) {
    SceneObject& area = skin::Layer("PanelOpcoesGeral", root);
    skin::FundoDaPagina("PanelOpcoesGeralFundo", area, {600, 640});
    m.panelOpcoesGeral = &area;
    auto& o = area.AddComponent<OptionsManager>();
    BuildSettingsPage(o, m, area);
    BuildCreditsPage(o, m, area);
    SceneObject& voltar = skin::Button("btVoltarOpcoes", area, "", At({0, -268}, {300, 56}), 26);
    m.btVoltarOpcoes = AsButton(voltar);
    o.lbBtVoltar = &skin::LegendaDe(voltar);
    OnClick(voltar, m, [](MenuManager& mm) { mm.ToggleConfiguracoes(false); });
    area.SetActive(false);
    return o;
}

}  // namespace content
