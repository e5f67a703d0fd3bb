/*
 * Gives the game's UI one look: builders wrap the platform's UI factory and then apply the shared
 * colours, fonts and borders. Most return the new object, so callers can go on to adjust it.
 * Colorir sets the state colours of whatever can be selected, and Frame adds the border. The
 * on-screen match styles come from GuiSkin, and the round pictures are computed pixel by pixel and
 * kept after their first use. Em and Empilhado work out places for the builders, while TextoDe,
 * LegendaDe and BotaoDe reach into what was built.
 */
#include "content/Skin.h"

#include <cmath>
#include <map>
#include <tuple>

#include "content/EncaixeDoCanvas.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"

namespace content::skin {

namespace f = platform::ui_factory;
using platform::GUIStyle;
using platform::TextAnchor;

namespace {

// The offset shifts the text from its centred place, which is how the shadow styles below are made
// from the same settings.
GUIStyle Estilo(int fontSize, glm::vec4 color, glm::vec2 offset = glm::vec2(0.f)) {
    GUIStyle s;
    s.fontSize = fontSize;
    s.bold = true;
    s.textColor = color;
    s.alignment = TextAnchor::MiddleCenter;
    s.contentOffset = offset;
    return s;
}

// Looks on the object itself and then on its direct children, no deeper; null when neither has a
// text.
platform::Text* TextOf(SceneObject& o) {
    if (auto* t = o.GetComponent<platform::Text>()) return t;
    for (SceneObject* c : o.children())
        if (auto* t = c->GetComponent<platform::Text>()) return t;
    return nullptr;
}

// A thin light frame along the edges of a box (drawn over it, inside it).
void Frame(SceneObject& box) {
    constexpr float kEspessura = 3.f;
    struct Edge {
        const char* name;
        glm::vec2 min, max, pivot, size;
    };
    // Each strip is stretched along its edge by the anchors, so its size there is 0, and the pivot
    // lies on the edge so that the thickness grows inwards. "Cima" spans the full width and hangs
    // 3 units down from the top.
    const Edge edges[] = {
        {"Cima", {0, 1}, {1, 1}, {0.5f, 1}, {0, kEspessura}},
        {"Baixo", {0, 0}, {1, 0}, {0.5f, 0}, {0, kEspessura}},
        {"Esquerda", {0, 0}, {0, 1}, {0, 0.5f}, {kEspessura, 0}},
        {"Direita", {1, 0}, {1, 1}, {1, 0.5f}, {kEspessura, 0}},
    };
    for (const Edge& e : edges) {
        SceneObject& o = SceneObject::Create(box.name() + "Borda" + e.name, &box);
        auto& rt = o.AddComponent<platform::RectTransform>();
        rt.SetAnchors(e.min, e.max);
        rt.pivot = e.pivot;
        rt.anchoredPosition = {0, 0};
        rt.sizeDelta = e.size;
        auto& img = o.AddComponent<platform::Image>();
        img.color = kBorda;
        // The strips must not catch the pointer meant for the box beneath them.
        img.raycastTarget = false;
    }
}

// A round disc of one colour with a rim of another (`rim`: the rim's share
// of the radius), its edge smoothed over a pixel.
std::shared_ptr<const platform::Texture> Disco(glm::vec4 fill, glm::vec4 rim, float rimShare) {
    constexpr int kLado = 96;
    auto t = std::make_shared<platform::Texture>(kLado, kLado, glm::vec4(0.f));
    // Distances are in radii, so one pixel is 1/48 here.
    const float raio = kLado * 0.5f, pixel = 1.f / raio;
    for (int y = 0; y < kLado; ++y)
        for (int x = 0; x < kLado; ++x) {
            const float d = glm::length(glm::vec2(x + 0.5f - raio, y + 0.5f - raio)) / raio;
            // Goes from fill to rim over one pixel around the rim's inner edge: with a share of
            // 0.14 the two mix half and half at d = 0.86.
            const float borda = glm::clamp((d - (1.f - rimShare)) / pixel + 0.5f, 0.f, 1.f);
            glm::vec4 c = glm::mix(fill, rim, borda);
            // The same ramp on the alpha: half at d = 1 and nothing from half a pixel further out.
            c.a *= glm::clamp((1.f - d) / pixel + 0.5f, 0.f, 1.f);
            t->SetPixel(x, y, c);
        }
    t->name = "marker disc";
    // Filtering at the border must not bring in pixels from the opposite side.
    t->wrap = platform::TextureWrap::Clamp;
    return t;
}

}  // namespace

std::shared_ptr<platform::GUISkin> GuiSkin() {
    // Built on the first call and shared from then on, so a change to a returned style shows
    // wherever the skin is used.
    static const std::shared_ptr<platform::GUISkin> skin = [] {
        auto s = std::make_shared<platform::GUISkin>();
        s->Add("gols", Estilo(kFonteGols, kDestaque));
        s->Add("golsSombra", Estilo(kFonteGols, kSombra, kDeslocamentoSombra));
        // Each attempt marker sits on a disc like a ball, so a column of
        // "0" reads as balls left and not as zeros beside the goal count:
        // a ball still to kick is a dark disc with a white rim, a spent one
        // a faint disc with a coral rim under its coral "X". The letter is
        // centred on its disc.
        for (auto [nome, cor, sombra] : {std::tuple{"chances", kTexto, false}, std::tuple{"chancesX", kGasto, false},
                                         std::tuple{"chancesSombra", kSombra, true}}) {
            GUIStyle e = Estilo(kFonteChances, cor, sombra ? kDeslocamentoSombra * 0.5f : glm::vec2(0.f));
            s->Add(nome, e);
        }
        GUIStyle bola;
        // The factor touches the alpha alone and leaves the panel's colour as it is.
        bola.background = Disco(kFundoPainel * glm::vec4(1, 1, 1, 0.85f), kTexto, 0.14f);
        s->Add("chancesBola", bola);
        GUIStyle gasta;
        gasta.background = Disco(glm::vec4(0.f, 0.f, 0.f, 0.45f), kGasto * glm::vec4(1, 1, 1, 0.8f), 0.08f);
        s->Add("chancesBolaX", gasta);
        GUIStyle preto;
        preto.backgroundColor = {0.f, 0.f, 0.f, 1.f};
        s->Add("bgPreto", preto);
        return s;
    }();
    return skin;
}

SceneObject& Canvas(const std::string& name, int sortingOrder) {
    return f::MakeCanvas(name, kReferencia, kPesoPadrao, sortingOrder);
}

SceneObject& Layer(const std::string& name, SceneObject& parent, glm::vec4 veil) {
    return f::MakePanel(name, parent, veil);
}

SceneObject& Panel(const std::string& name, SceneObject& parent, const Place& place, glm::vec4 color) {
    SceneObject& o = f::MakeImage(name, parent, color, place);
    // Added after the image because the strips are its children and lie over it.
    Frame(o);
    return o;
}

SceneObject& Label(const std::string& name, SceneObject& parent, const std::string& text, const Place& place,
                   float fontSize, glm::vec4 color) {
    SceneObject& o = f::MakeText(name, parent, text, fontSize, place);
    o.GetComponent<platform::Text>()->color = color;
    return o;
}

SceneObject& Title(const std::string& name, SceneObject& parent, const std::string& text, const Place& place) {
    SceneObject& o = Label(name, parent, text, place, kFonteTitulo, kDestaque);
    o.GetComponent<platform::Text>()->bold = true;
    return o;
}

// Does nothing on an object without a Selectable, so it can be called on whatever a factory
// returns.
void Colorir(SceneObject& o) {
    auto* s = o.GetComponent<platform::Selectable>();
    if (!s) return;
    s->colors.normalColor = kBotaoNormal;
    s->colors.highlightedColor = kBotaoFoco;
    s->colors.pressedColor = kBotaoPressionado;
    s->colors.disabledColor = kBotaoDesligado;
    // The tint multiplies the graphic's own colour: keep that white.
    if (auto* g = s->target()) g->color = glm::vec4(1.f);
}

SceneObject& Button(const std::string& name, SceneObject& parent, const std::string& caption, const Place& place,
                    float fontSize) {
    SceneObject& o = f::MakeButton(name, parent, caption, place, fontSize);
    Colorir(o);
    if (platform::Text* t = TextOf(o)) {
        t->color = kTextoEscuro;
        t->bold = true;
        // A long caption stays on one line instead of breaking inside the button.
        t->wrap = false;
    }
    Frame(o);
    return o;
}

SceneObject& IconButton(const std::string& name, SceneObject& parent, const Place& place) {
    SceneObject& o = f::MakeButton(name, parent, "", place, kFonteBotao);
    Colorir(o);
    Frame(o);
    return o;
}

SceneObject& Toggle(const std::string& name, SceneObject& parent, const std::string& caption, const Place& place,
                    bool isOn) {
    SceneObject& o = f::MakeToggle(name, parent, caption, place, isOn, kFonteBotao);
    Colorir(o);
    // The parts are found by the factory's naming, the toggle's name plus a suffix. If one is not
    // found, it simply keeps the factory's colour.
    if (SceneObject* check = o.FindChild(name + "Check"))
        if (auto* img = check->GetComponent<platform::Image>()) img->color = kLigado;
    if (SceneObject* text = o.FindChild(name + "Text"))
        if (auto* t = text->GetComponent<platform::Text>()) t->color = kTexto;
    return o;
}

SceneObject& InputField(const std::string& name, SceneObject& parent, const std::string& placeholder,
                        int characterLimit, const Place& place, float fontSize) {
    SceneObject& o = f::MakeInputField(name, parent, placeholder, characterLimit, place, fontSize);
    Colorir(o);
    auto* s = o.GetComponent<platform::Selectable>();
    // Has to follow Colorir, which would otherwise overwrite the field's own colour with the
    // button's.
    s->colors.normalColor = kCampo;
    Frame(o);
    return o;
}

// Just a rectangle to place children in; with no graphic it draws nothing itself.
SceneObject& Grupo(const std::string& name, SceneObject& parent, const Place& place) {
    SceneObject& o = SceneObject::Create(name, &parent);
    o.AddComponent<platform::RectTransform>().Place(place.anchor, place.position, place.size);
    return o;
}

SceneObject& Image(const std::string& name, SceneObject& parent, glm::vec4 color, const Place& place) {
    SceneObject& o = f::MakeImage(name, parent, color, place);
    // A picture laid over a button lets the click through to it.
    o.GetComponent<platform::Image>()->raycastTarget = false;
    return o;
}

namespace {
// A round picture: f gives the colour of each point from its distance to
// the centre (0 to 1) and its position (-1 to 1 on both axes).
template <class F>
std::shared_ptr<platform::Texture> Redondo(int size, F f) {
    auto t = std::make_shared<platform::Texture>(size, size, glm::vec4(0.f));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Takes the pixel's centre, which keeps the picture symmetric: at size 64 the first
            // column is at -0.984 and the last at 0.984. In the corners the distance reaches about
            // 1.39, so f must also answer for values above 1.
            const glm::vec2 p{(static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.f - 1.f,
                              (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.f - 1.f};
            t->SetPixel(x, y, f(glm::length(p), p));
        }
    return t;
}
}  // namespace

std::shared_ptr<const platform::Texture> TexturaMira() {
    static const auto tex = Redondo(64, [](float r, glm::vec2 p) -> glm::vec4 {
        const glm::vec4 branco{1.f, 1.f, 1.f, 1.f}, contorno{0.f, 0.f, 0.f, 0.8f};
        // The tests run from the ring to its dark outlines, the dot and the ticks; whatever none
        // of them claims, such as the gap from 0.12 to 0.30, stays clear.
        if (r > 0.70f && r < 0.86f) return branco;                       // the ring
        if ((r > 0.64f && r <= 0.70f) || (r >= 0.86f && r < 0.93f)) return contorno;
        if (r < 0.12f) return kPerigo;                                    // the centre dot
        const bool tick = (std::fabs(p.x) < 0.05f || std::fabs(p.y) < 0.05f) && r > 0.30f && r < 0.64f;
        return tick ? branco : glm::vec4(0.f);
    });
    return tex;
}

std::shared_ptr<const platform::Texture> TexturaTrofeu(zalvora::TrofeusEnum trofeu) {
    // One texture per trophy, kept while the program runs, so asking again draws nothing new.
    static std::map<zalvora::TrofeusEnum, std::shared_ptr<const platform::Texture>> cache;
    if (auto it = cache.find(trofeu); it != cache.end()) return it->second;
    glm::vec4 cor{0.8f, 0.5f, 0.25f, 1.f};  // bronze
    switch (trofeu) {
        case zalvora::TrofeusEnum::BRONZE: break;
        case zalvora::TrofeusEnum::PRATA: cor = {0.78f, 0.80f, 0.84f, 1.f}; break;
        case zalvora::TrofeusEnum::OURO: cor = {1.f, 0.80f, 0.20f, 1.f}; break;
        case zalvora::TrofeusEnum::PLATINA: cor = {0.70f, 0.92f, 0.95f, 1.f}; break;
        case zalvora::TrofeusEnum::CAI_COCO: cor = {0.55f, 0.36f, 0.18f, 1.f}; break;
        case zalvora::TrofeusEnum::QUEBRAR_COCO: cor = {0.95f, 0.45f, 0.12f, 1.f}; break;
        case zalvora::TrofeusEnum::AFUNDA_NAVIO: cor = {0.20f, 0.45f, 0.80f, 1.f}; break;
    }
    auto tex = Redondo(64, [cor](float r, glm::vec2 p) -> glm::vec4 {
        if (r > 0.95f) return glm::vec4(0.f);
        if (r > 0.82f) return glm::vec4(glm::vec3(cor) * 0.6f, 1.f);  // rim
        // A five-pointed star in the middle, lighter.
        const float a = std::atan2(p.y, p.x);
        // The cosine peaks five times a turn, once at a quarter turn (1.5708), so one point lies
        // on the positive y axis. The radius swings from 0.46 at a point to 0.14 midway between
        // two, 36 degrees on.
        const float estrela = 0.30f + 0.16f * std::cos(5.f * (a - 1.5708f));
        // The minimum caps each channel at 1: gold's 1, 0.8 and 0.2 become 1, 1 and 0.42.
        if (r < estrela) return glm::vec4(glm::min(glm::vec3(cor) * 1.35f + 0.15f, glm::vec3(1.f)), 1.f);
        return cor;
    });
    cache[trofeu] = tex;
    return tex;
}

Place Em(glm::vec2 anchor, glm::vec2 centre, glm::vec2 size) {
    // The factory puts the pivot at the anchor: move it from the centre there.
    Place p;
    p.anchor = anchor;
    // Anchor (0, 1), centre (150, -80) and size (200, 100) give (50, -30), the rectangle's top
    // left corner. A middle anchor needs no shift.
    p.position = centre + (anchor - glm::vec2(0.5f)) * size;
    p.size = size;
    return p;
}

// These three dereference what they look up, so the object must have the component, and for
// LegendaDe a child called the button's name plus "Text".
platform::Text& TextoDe(SceneObject& label) { return *label.GetComponent<platform::Text>(); }
platform::Text& LegendaDe(SceneObject& button) { return TextoDe(*button.FindChild(button.name() + "Text")); }
platform::Button& BotaoDe(SceneObject& button) { return *button.GetComponent<platform::Button>(); }

// yTopo is the top edge of row 0, and i counts downwards. With yTopo 0, height 60 and a gap of 10,
// row 0 is centred at -30 and row 2 at -170.
Place Empilhado(glm::vec2 anchor, float yTopo, int i, glm::vec2 size, float espaco) {
    return Em(anchor, {0.f, yTopo - size.y * 0.5f - static_cast<float>(i) * (size.y + espaco)}, size);
}

// ---- the front end's own ---------------------------------------------------------------

SceneObject& CanvasDoMenu(const std::string& name, int sortingOrder) {
    SceneObject& o = Canvas(name, sortingOrder);
    // Told the same reference size that Canvas uses, so the two must change together.
    auto& encaixe = o.AddComponent<EncaixeDoCanvas>();
    encaixe.referencia = kReferencia;
    encaixe.caixaSegura = kCaixaDoMenu;
    return o;
}

SceneObject& FundoDaPagina(const std::string& name, SceneObject& parent, glm::vec2 size, glm::vec2 position) {
    return Panel(name, parent, Em(kCentro, position, size));
}

platform::Text& NomeDoJogo(const std::string& name, SceneObject& parent, const Place& place, float fontSize) {
    Place sombra = place;
    // Positions grow upwards here, as Empilhado shows by subtracting to go down, so the y of the
    // offset shared with GuiSkin is negated.
    sombra.position += glm::vec2(kDeslocamentoSombra.x, -kDeslocamentoSombra.y);
    // Made before the title that lies over it. The caller gets the front text alone, so a later
    // change to that one does not reach the shadow.
    Label(name + "Sombra", parent, "Zalvora", sombra, fontSize, kSombra).GetComponent<platform::Text>()->bold = true;
    auto& t = *Label(name, parent, "Zalvora", place, fontSize, kDestaque).GetComponent<platform::Text>();
    t.bold = true;
    return t;
}

}  // namespace content::skin
