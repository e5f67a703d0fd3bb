#pragma once
// The game's one facade over the advertising SDK: a rewarded video for the
// revive. Lives across scene loads; the first facade created wins.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/services/AdvertisingSdk.h"

namespace zalvora {

enum class TipoAnuncioRewarded : std::int32_t { INDEFINIDO = 0, REVIVER = 1 };

class AnunciosHelper : public platform::Component {
public:
    AnunciosHelper();

    // Scene values.
    std::int32_t intervaloEntreRewardedsReviver = 10;
    platform::Event<> AoFecharRewarded;
    bool modoTeste = false;
    bool usarTestIDs = false;
    std::string androidReviverID;
    std::string rewardedTestID;
    std::string androidBanner;

    float tempoUltimoReward = -1.0f;
    std::shared_ptr<platform::RewardedAd> rewardedAdReviver;
    bool temRecompensa = false;
    TipoAnuncioRewarded tipoRecompensa = TipoAnuncioRewarded::INDEFINIDO;

    static bool assistindoAd;
    static platform::Ref<AnunciosHelper> instance;

    static AnunciosHelper* GetInstance() { return instance.Get(); }
    static bool AssistindoAd() { return assistindoAd; }

    void Awake() override;
    virtual void RequestRewarded(TipoAnuncioRewarded tipo);
    virtual bool TemRecompensa(TipoAnuncioRewarded tp);
    virtual bool TemRewarded(TipoAnuncioRewarded tipo);
    virtual void ShowRewarded(TipoAnuncioRewarded tipo);
    void ConsumirRecompensa();

    // The SDK's events.
    void HandleRewardedAdLoaded(platform::RewardedAd& sender);
    void HandleRewardedAdOpening(platform::RewardedAd& sender);
    void HandleRewardedAdFailedToShow(platform::RewardedAd& sender, const platform::AdError& args);
    void HandleRewardedAdClosed(platform::RewardedAd& sender);
    void HandleUserEarnedRevive(platform::RewardedAd& sender, const platform::AdReward& args);

    // A banner that nothing in the game requests or shows.
    void ToggleBannerVisibile(bool vl) { bannerVisivel = vl; }
    bool bannerVisivel = false;

    static void ResetClassWide();

protected:
    static float Agora();

private:
    std::shared_ptr<platform::RewardedAd> CreateRewardedAd(const std::string& rewardedAdUnitId);
};

}  // namespace zalvora
