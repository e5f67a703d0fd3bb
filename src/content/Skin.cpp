#include "content/Skin.h"

#include "content/EncaixeDoCanvas.h"

#include "platform/core/SceneObject.h"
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

GUIStyle Estilo(int fontSize, glm::vec4 color, glm::vec2 offset = glm::vec2(0.f)) {
    GUIStyle s;
    s.fontSize = fontSize;
    s.bold = true;
    s.textColor = color;
    s.alignment = TextAnchor::MiddleCenter;
    s.contentOffset = offset;
    return s;
}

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
        img.raycastTarget = false;
    }
}

}  // namespace

std::shared_ptr<platform::GUISkin> GuiSkin() {
    static const std::shared_ptr<platform::GUISkin> skin = [] {
        auto s = std::make_shared<platform::GUISkin>();
        s->Add("gols", Estilo(kFonteGols, kDestaque));
        s->Add("golsSombra", Estilo(kFonteGols, kSombra, kDeslocamentoSombra));
        s->Add("chances", Estilo(kFonteChances, kTexto));
        s->Add("chancesX", Estilo(kFonteChances, kPerigo));
        s->Add("chancesSombra", Estilo(kFonteChances, kSombra, kDeslocamentoSombra * 0.75f));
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
    if (SceneObject* check = o.FindChild(name + "Check"))
        if (auto* img = check->GetComponent<platform::Image>()) img->color = kTextoEscuro;
    if (SceneObject* text = o.FindChild(name + "Text"))
        if (auto* t = text->GetComponent<platform::Text>()) t->color = kTexto;
    return o;
}

SceneObject& InputField(const std::string& name, SceneObject& parent, const std::string& placeholder,
                        int characterLimit, const Place& place, float fontSize) {
    SceneObject& o = f::MakeInputField(name, parent, placeholder, characterLimit, place, fontSize);
    Colorir(o);
    auto* s = o.GetComponent<platform::Selectable>();
    s->colors.normalColor = kCampo;
    Frame(o);
    return o;
}

SceneObject& Image(const std::string& name, SceneObject& parent, glm::vec4 color, const Place& place) {
    SceneObject& o = f::MakeImage(name, parent, color, place);
    o.GetComponent<platform::Image>()->raycastTarget = false;
    return o;
}

Place Empilhado(glm::vec2 anchor, float yTopo, int i, glm::vec2 size, float espaco) {
    Place p;
    p.anchor = anchor;
    p.size = size;
    p.position = {0.f, yTopo - size.y * 0.5f - static_cast<float>(i) * (size.y + espaco)};
    return p;
}

// ---- the front end's own ---------------------------------------------------------------

SceneObject& CanvasDoMenu(const std::string& name, int sortingOrder) {
    SceneObject& o = Canvas(name, sortingOrder);
    auto& encaixe = o.AddComponent<EncaixeDoCanvas>();
    encaixe.referencia = kReferencia;
    encaixe.caixaSegura = kCaixaDoMenu;
    return o;
}

SceneObject& FundoDaPagina(const std::string& name, SceneObject& parent, glm::vec2 size, glm::vec2 position) {
    return Panel(name, parent, {glm::vec2(0.5f), position, size});
}

platform::Text& NomeDoJogo(const std::string& name, SceneObject& parent, const Place& place, float fontSize) {
    Place sombra = place;
    sombra.position += glm::vec2(kDeslocamentoSombra.x, -kDeslocamentoSombra.y);
    Label(name + "Sombra", parent, "Zalvora", sombra, fontSize, kSombra).GetComponent<platform::Text>()->bold = true;
    auto& t = *Label(name, parent, "Zalvora", place, fontSize, kDestaque).GetComponent<platform::Text>();
    t.bold = true;
    return t;
}

platform::Text& Legenda(SceneObject& button) {
    return *button.FindChild(button.name() + "Text")->GetComponent<platform::Text>();
}

platform::Text& TextoDe(SceneObject& label) { return *label.GetComponent<platform::Text>(); }

}  // namespace content::skin
