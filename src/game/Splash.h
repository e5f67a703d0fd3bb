#pragma once
// The splash scene's controller: the loading mask empties over four
// seconds while a rewarded ad is asked for, then the splash fades out and
// the menu-and-match scene loads. On a TV box it waits for the select
// button ("Fire1") instead, with a blinking press-select message.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace zalvora {

class Splash final : public platform::Component {
public:
    platform::Ref<platform::CanvasGroup> canvasGroup;
    platform::Ref<platform::Image> mascaraLoading;
    platform::Ref<platform::Text> msgPressSelect;

    static constexpr int kCenaSeguinte = 1;  // the menu-and-match scene

    void Start() override;
    void Update() override;

    bool PressionouSelect() const { return pressionouSelect; }

private:
    platform::Sequence DelayInicial();
    platform::Sequence Carregar();
    platform::Sequence FadeOut();

    bool pressionouSelect = false;
};

}  // namespace zalvora
