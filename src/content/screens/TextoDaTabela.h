#pragma once
// A label of the game's own texts that no manager fills: it takes its text
// from the text table, in the current language, each time its page shows.
#include "game/helpers/TextosHelper.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

namespace content {

class TextoDaTabela final : public platform::Component {
public:
    platform::Ref<platform::Text> label;
    zalvora::TextosExtras chave = zalvora::TextosExtras::MENU;

    void Ligar(platform::Text& l, zalvora::TextosExtras c) {
        label = &l;
        chave = c;
        OnEnable();
    }
    void OnEnable() override { zalvora::TextosHelper::SetTexto(label, chave); }
};

}  // namespace content
