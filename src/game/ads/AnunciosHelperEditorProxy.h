#pragma once
// Stands in for the advertising facade where there is no SDK: the video is
// simulated and the reward always granted.
#include "game/ads/AnunciosHelper.h"

namespace zalvora {

class AnunciosHelperEditorProxy final : public AnunciosHelper {
public:
    void Awake() override;
    void RequestRewarded(TipoAnuncioRewarded tipo) override;
    bool TemRecompensa(TipoAnuncioRewarded tp) override;
    bool TemRewarded(TipoAnuncioRewarded tipo) override;
    void ShowRewarded(TipoAnuncioRewarded tipo) override;
};

}  // namespace zalvora
