// The settings area: the settings page (language, audio, battery saving,
// screen fit, the way to the credits, the version) and the credits page;
// the back button below both goes back from the credits to the settings,
// and from the settings to the main panel. OptionsManager sets every
// caption.
#include "content/screens/OptionsScreen.h"

#include "content/Skin.h"
#include "game/managers/MenuManager.h"
#include "game/managers/OptionsManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Toggle.h"

namespace content::screens {

namespace s = content::skin;
using platform::SceneObject;
using zalvora::MenuManager;
using zalvora::OptionsManager;

namespace {

// Both pages take their heading from here, so it keeps its place when one page gives way to the
// other.
platform::Text& Heading(const std::string& name, SceneObject& page) {
    platform::Text& t = s::TextoDe(s::Title(name, page, "", s::Em(s::kCentro, {0, 272}, {560, 64})));
    t.fontSize = s::kFonteSubtitulo;
    return t;
}

// Returns the toggle and hands out its caption through the reference, so the caller's manager
// field is set directly.
platform::Toggle& Switch(const std::string& name, SceneObject& page, float y, platform::Ref<platform::Text>& caption) {
    SceneObject& o = s::Toggle(name, page, "", s::Em(s::kCentro, {-200, y}, {46, 46}));
    caption = &s::LegendaDe(o);
    return *o.GetComponent<platform::Toggle>();
}

// Settings go to OptionsManager, moving between pages to MenuManager. The page is left active, so
// it is the one that shows when the area opens.
void BuildSettingsPage(OptionsManager& o, MenuManager& m, SceneObject& area) {
    SceneObject& p = s::Layer("PanelOpcoes", area);
    m.panelOpcoes = &p;
    o.lbCabecalho = &Heading("lbCabecalho", p);

    // The arrow spans -222 to -158 and the language name starts at -150, which leaves a gap of 8;
    // the right arrow mirrors it.
    SceneObject& esq = s::Button("btIdiomaEsq", p, "<", s::Em(s::kCentro, {-190, 188}, {64, 56}), 30);
    o.lbIdioma = &s::TextoDe(s::Label("lbIdioma", p, "", s::Em(s::kCentro, {0, 188}, {300, 56}), s::kFonteBotao));
    o.lbIdioma->bold = true;
    SceneObject& dir = s::Button("btIdiomaDir", p, ">", s::Em(s::kCentro, {190, 188}, {64, 56}), 30);
    o.btIdiomaEsq = &s::BotaoDe(esq);
    // The arrows differ only in the step, -1 for the previous and 1 for the next.
    s::AoClicar(esq, o, [](OptionsManager& x) { x.AlternarIdioma(-1); });
    s::AoClicar(dir, o, [](OptionsManager& x) { x.AlternarIdioma(1); });

    platform::Toggle& audio = Switch("audioToggle", p, 110, o.lbAudio);
    o.audioToggle = &audio;
    // The argument is true whichever way the switch was flipped, so it does not carry the new
    // state. The same goes for the battery-saving switch below.
    s::Ligar(audio.onValueChanged, o, [](OptionsManager& x) { x.ToggleAudio(true); });
    platform::Toggle& eco = Switch("economicoToggle", p, 40, o.lbEconomico);
    o.economicoToggle = &eco;
    s::Ligar(eco.onValueChanged, o, [](OptionsManager& x) { x.ToggleEconomico(true); });

    // The row fills the page from left to right: this label from -260 to 30, minus from 52 to 108,
    // the value from 115 to 215, plus from 222 to 278. The backdrop ends at 300, so there is
    // little room to widen any of them.
    platform::Text& ajuste = s::TextoDe(s::Label("lbAjusteTela", p, "", s::Em(s::kCentro, {-115, -32}, {290, 52})));
    ajuste.alignment = platform::TextAnchor::MiddleLeft;
    o.lbAjusteTela = &ajuste;
    SceneObject& menos = s::Button("btAjusteMenos", p, "-", s::Em(s::kCentro, {80, -32}, {56, 52}), 30);
    o.lbValorAjusteTela = &s::TextoDe(s::Label("lbValorAjusteTela", p, "", s::Em(s::kCentro, {165, -32}, {100, 52})));
    SceneObject& mais = s::Button("btAjusteMais", p, "+", s::Em(s::kCentro, {250, -32}, {56, 52}), 30);
    s::AoClicar(menos, o, [](OptionsManager& x) { x.AlterarAjusteTela(-1); });
    s::AoClicar(mais, o, [](OptionsManager& x) { x.AlterarAjusteTela(1); });

    SceneObject& creditos = s::Button("btCreditos", p, "", s::Em(s::kCentro, {0, -115}, {320, 56}), 26);
    o.lbBtCreditos = &s::LegendaDe(creditos);
    // This goes to m, not o, because MenuManager holds both panels.
    s::AoClicar(creditos, m, [](MenuManager& mm) { mm.ToggleCreditos(true); });
    o.lbVersao =
        &s::TextoDe(s::Label("lbVersao", p, "", s::Em(s::kCentro, {0, -185}, {400, 30}), 18, s::kTextoApagado));
}

// The page has no back button of its own and relies on the one of the area. It starts hidden so
// that it does not show over the settings page.
void BuildCreditsPage(OptionsManager& o, MenuManager& m, SceneObject& area) {
    SceneObject& p = s::Layer("PanelCreditos", area);
    m.panelCreditos = &p;
    o.lbCreditos = &Heading("lbCreditos", p);
    o.lbDesenvolvidoPor = &s::TextoDe(s::Label("lbDesenvolvidoPor", p, "", s::Em(s::kCentro, {0, 130}, {560, 130})));
    o.lbAudioPor = &s::TextoDe(s::Label("lbAudioPor", p, "", s::Em(s::kCentro, {0, -40}, {560, 130})));
    p.SetActive(false);
}

}  // namespace

// The order here is also the layering: backdrop, the two pages, then the back button.
// OptionsManager has to exist before the pages, which store their labels in it.
OptionsManager& BuildOptionsScreen(MenuManager& m, SceneObject& root) {
    SceneObject& area = s::Layer("PanelOpcoesGeral", root);
    s::FundoDaPagina("PanelOpcoesGeralFundo", area, {600, 640});
    m.panelOpcoesGeral = &area;
    auto& o = area.AddComponent<OptionsManager>();
    BuildSettingsPage(o, m, area);
    BuildCreditsPage(o, m, area);
    // A child of the area rather than of a page, so it stays visible while the pages swap.
    SceneObject& voltar = s::Button("btVoltarOpcoes", area, "", s::Em(s::kCentro, {0, -268}, {300, 56}), 26);
    m.btVoltarOpcoes = &s::BotaoDe(voltar);
    o.lbBtVoltar = &s::LegendaDe(voltar);
    // The call is the same from either page, so telling the credits from the settings is up to
    // MenuManager.
    s::AoClicar(voltar, m, [](MenuManager& mm) { mm.ToggleConfiguracoes(false); });
    // Hiding the area hides both pages but leaves their own active flags alone, so opening it
    // brings up the settings page.
    area.SetActive(false);
    return o;
}

}  // namespace content::screens
