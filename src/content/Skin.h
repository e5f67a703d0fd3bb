#pragma once
// The one look of every screen: the immediate-mode skin of the match overlay
// and the makers of the retained widgets (canvas, panels, labels, buttons,
// toggles, name fields), with the sizes and colours they share. Screens are
// built from these so that they stay consistent; a screen that needs a style
// of its own adds a function of its own here, beside the others.
//
// Canvas units: every screen canvas has the reference resolution
// kReferencia (1280 x 800) and follows the screen height (weight 1); the
// overlay moves the weight to 0.75 on narrow screens. The narrowest canvas
// the game meets is portrait 9:16, about 584 x 1039 units at weight 0.75
// (450 units wide at weight 1), so a panel meant for every screen stays
// within kLarguraSegura x kAlturaSegura.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "game/social/TrofeusEnum.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/UiFactory.h"

namespace platform {
class GUISkin;
class Text;
class Texture;
class SceneObject;
}  // namespace platform

namespace content::skin {

using platform::SceneObject;
using Place = platform::ui_factory::Place;

// ---- sizes (canvas units) --------------------------------------------------------
inline constexpr glm::vec2 kReferencia{1280.f, 800.f};
inline constexpr float kPesoPadrao = 1.f;        // follow the height
inline constexpr float kLarguraSegura = 560.f;   // widest panel that fits every screen
inline constexpr float kAlturaSegura = 760.f;    // tallest

inline constexpr float kFonteTitulo = 48.f;
inline constexpr float kFonteSubtitulo = 34.f;
inline constexpr float kFonteBotao = 28.f;
inline constexpr float kFonteTexto = 24.f;
inline constexpr float kFontePequena = 20.f;

inline constexpr glm::vec2 kBotao{360.f, 64.f};      // a menu button
inline constexpr glm::vec2 kBotaoPequeno{240.f, 56.f};
inline constexpr glm::vec2 kBotaoQuadrado{72.f, 72.f};
inline constexpr float kEspaco = 16.f;               // between stacked widgets

// ---- colours -------------------------------------------------------------------------
inline constexpr glm::vec4 kTexto{1.f, 1.f, 1.f, 1.f};
inline constexpr glm::vec4 kTextoEscuro{0.08f, 0.10f, 0.16f, 1.f};
// The mark of a switch that is on: green, so on and off never read alike.
inline constexpr glm::vec4 kLigado{0.18f, 0.66f, 0.30f, 1.f};
inline constexpr glm::vec4 kTextoApagado{0.55f, 0.58f, 0.64f, 1.f};
inline constexpr glm::vec4 kDestaque{1.f, 0.82f, 0.18f, 1.f};       // sun yellow: titles, focus
inline constexpr glm::vec4 kPerigo{0.92f, 0.22f, 0.20f, 1.f};       // danger, the crosshair's centre
inline constexpr glm::vec4 kGasto{1.f, 0.45f, 0.36f, 1.f};          // coral: used attempts
inline constexpr glm::vec4 kSombra{0.f, 0.f, 0.f, 0.65f};
inline constexpr glm::vec4 kVeu{0.f, 0.f, 0.f, 0.55f};              // dims the match behind a panel
inline constexpr glm::vec4 kFundoPainel{0.05f, 0.16f, 0.30f, 1.f}; // deep sea blue
inline constexpr glm::vec4 kBorda{1.f, 1.f, 1.f, 0.25f};
// Buttons are light with dark captions, so a caption reads in every state.
inline constexpr glm::vec4 kBotaoNormal{0.86f, 0.93f, 0.98f, 1.f};
inline constexpr glm::vec4 kBotaoFoco{1.f, 0.76f, 0.10f, 1.f};     // the widget holding the focus
inline constexpr glm::vec4 kBotaoPressionado{0.62f, 0.74f, 0.84f, 1.f};
inline constexpr glm::vec4 kBotaoDesligado{0.55f, 0.58f, 0.62f, 0.55f};
inline constexpr glm::vec4 kCampo{0.96f, 0.96f, 0.93f, 1.f};

// ---- immediate-mode skin -----------------------------------------------------------------
// The overlay's styles: "gols"/"golsSombra" (the goal count), "chances"/
// "chancesX"/"chancesSombra" (attempt markers: available, used, shadow),
// "chancesBola"/"chancesBolaX" (the disc under an available or used one) and
// "bgPreto" (the full-screen black box). One shared skin per process.
std::shared_ptr<platform::GUISkin> GuiSkin();
inline constexpr int kFonteGols = 96;
inline constexpr int kFonteChances = 34;
inline constexpr glm::vec2 kDeslocamentoSombra{4.f, 4.f};

// ---- retained widgets ------------------------------------------------------------------------
// A screen canvas (reference kReferencia, weight kPesoPadrao).
SceneObject& Canvas(const std::string& name, int sortingOrder = 0);
// A full-screen container; with a veil colour it dims what is behind and
// takes the presses meant for it.
SceneObject& Layer(const std::string& name, SceneObject& parent, glm::vec4 veil = glm::vec4(0.f));
// A framed box of the panel colour at a place.
SceneObject& Panel(const std::string& name, SceneObject& parent, const Place& place,
                   glm::vec4 color = kFundoPainel);
// A centred text label (white by default); Title is a larger yellow bold one.
SceneObject& Label(const std::string& name, SceneObject& parent, const std::string& text, const Place& place,
                   float fontSize = kFonteTexto, glm::vec4 color = kTexto);
SceneObject& Title(const std::string& name, SceneObject& parent, const std::string& text, const Place& place);
// A button with a centred caption in the object name + "Text"; its colours
// mark the focus plainly (yellow with dark text).
SceneObject& Button(const std::string& name, SceneObject& parent, const std::string& caption, const Place& place,
                    float fontSize = kFonteBotao);
// A square icon button showing a symbol (e.g. the pause bars).
SceneObject& IconButton(const std::string& name, SceneObject& parent, const Place& place);
// A toggle in the skin's colours.
SceneObject& Toggle(const std::string& name, SceneObject& parent, const std::string& caption, const Place& place,
                    bool isOn = true);
// A one-line text field with a placeholder.
SceneObject& InputField(const std::string& name, SceneObject& parent, const std::string& placeholder,
                        int characterLimit, const Place& place, float fontSize = kFonteTexto);
// A plain image (a solid colour, or a texture tinted by it).
SceneObject& Image(const std::string& name, SceneObject& parent, glm::vec4 color, const Place& place);

// The skin's state colours on the selectable of an object (any kind).
void Colorir(SceneObject& selectable);

// A plain container at a place (no picture): a group of widgets that moves
// or hides together.
SceneObject& Grupo(const std::string& name, SceneObject& parent, const Place& place);

// Pictures: the gamepad crosshair (a ring with a centre dot and ticks) and
// each trophy's medal.
std::shared_ptr<const platform::Texture> TexturaMira();
std::shared_ptr<const platform::Texture> TexturaTrofeu(zalvora::TrofeusEnum trofeu);

// ---- placement -------------------------------------------------------------------------
// The one way screens place a widget: a fixed-size box whose centre sits
// `centre` away (canvas units, y up) from the anchor point (fractions of
// the parent, (0,0) bottom left).
Place Em(glm::vec2 anchor, glm::vec2 centre, glm::vec2 size);
inline constexpr glm::vec2 kCentro{0.5f, 0.5f};
inline constexpr glm::vec2 kTopo{0.5f, 1.f};
inline constexpr glm::vec2 kBase{0.5f, 0.f};
inline constexpr glm::vec2 kEsquerda{0.f, 0.5f};
inline constexpr glm::vec2 kCantoInferiorEsquerdo{0.f, 0.f};
inline constexpr glm::vec2 kCantoSuperiorEsquerdo{0.f, 1.f};
inline constexpr glm::vec2 kCantoSuperiorDireito{1.f, 1.f};
// What the makers made: the Text of a label, a button's caption, its Button.
platform::Text& TextoDe(SceneObject& label);
platform::Text& LegendaDe(SceneObject& button);
platform::Button& BotaoDe(SceneObject& button);

// Places in a column: the i-th of a stack of widgets of that size, the top
// of the first one yTopo above the anchor point (below it when negative).
Place Empilhado(glm::vec2 anchor, float yTopo, int i, glm::vec2 size, float espaco = kEspaco);

// ---- wiring ----------------------------------------------------------------------------
// The one way screens wire a widget to its manager: acao(dono) runs each
// time the event is raised, while dono lives (a Ref to it is kept; once it
// is destroyed the listener does nothing). The event's own arguments are
// not passed on: the manager reads its widgets.
template <class Dono, class Acao, class... Args>
void Ligar(platform::Event<Args...>& evento, Dono& dono, Acao acao) {
    platform::Ref<Dono> ref(&dono);
    evento.AddListener([ref, acao](Args...) {
        if (Dono* d = ref.Get()) acao(*d);
    });
}
// A button's click.
template <class Dono, class Acao>
void AoClicar(SceneObject& button, Dono& dono, Acao acao) {
    Ligar(BotaoDe(button).onClick, dono, acao);
}

// ---- the front end's own (splash, main menu, settings) --------------------------------
// A menu canvas: a skin canvas that keeps kCaixaDoMenu on screen at any
// shape and follows the stored screen fit (EncaixeDoCanvas).
inline constexpr glm::vec2 kCaixaDoMenu{640.f, 680.f};
inline constexpr float kFonteNomeDoJogo = 96.f;
SceneObject& CanvasDoMenu(const std::string& name, int sortingOrder);
// A page's framed backdrop at a place (centred by default); takes no focus.
SceneObject& FundoDaPagina(const std::string& name, SceneObject& parent, glm::vec2 size,
                           glm::vec2 position = glm::vec2(0.f));
// The game's name: very large, bold, in the title colour over a shadow.
platform::Text& NomeDoJogo(const std::string& name, SceneObject& parent, const Place& place,
                           float fontSize = kFonteNomeDoJogo);

}  // namespace content::skin
