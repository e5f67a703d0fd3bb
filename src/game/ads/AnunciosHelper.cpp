/*
 * Holds one rewarded ad at a time and remembers an earned reward until it is consumed. Awake
 * claims the class-wide instance; RequestRewarded creates an ad, hooks its events and loads it;
 * TemRewarded tells whether it may be offered, and ShowRewarded shows it. The SDK's events then
 * record the reward and fire AoFecharRewarded, and callers read the result through TemRecompensa
 * and clear it with ConsumirRecompensa.
 */
#include "game/ads/AnunciosHelper.h"

#include "game/BuildSettings.h"
#include "game/ClassWideState.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace zalvora {

bool AnunciosHelper::assistindoAd = false;
namespace {
const ClassWideReset kReset{&AnunciosHelper::ResetClassWide};
}
platform::Ref<AnunciosHelper> AnunciosHelper::instance;

AnunciosHelper::AnunciosHelper()
    : androidReviverID(BuildSettings::kAdUnitReviver), rewardedTestID(BuildSettings::kAdUnitRewardedTest),
      androidBanner(BuildSettings::kAdUnitBanner) {}

void AnunciosHelper::ResetClassWide() {
    assistindoAd = false;
    instance.Reset();
}

float AnunciosHelper::Agora() { return static_cast<float>(platform::Time::time()); }

void AnunciosHelper::Awake() {
    // A facade in test mode neither claims the instance nor initializes the SDK.
    if (modoTeste) return;
    // A later facade destroys its whole scene object and returns before touching the SDK, so the
    // first one keeps its ad and reward state.
    if (instance) {
        platform::SceneObject::Destroy(sceneObject());
        return;
    }
    instance = this;
    platform::SceneObject::KeepAlive(sceneObject());
    platform::Log::Write("Chamando start do ads helper");
    if (platform::AdvertisingSdk* sdk = platform::AdvertisingSdk::Current()) {
        sdk->Initialize([] {});
        sdk->SetiOSAppPauseOnBackground(true);
    }
}

void AnunciosHelper::RequestRewarded(TipoAnuncioRewarded tipo) {
    const std::string& unitId = usarTestIDs ? rewardedTestID : androidReviverID;
    // An ad that is ready to offer is kept; otherwise a new one replaces whatever
    // rewardedAdReviver held.
    const bool tem = TemRewarded(tipo);
    if (tipo != TipoAnuncioRewarded::REVIVER || tem) return;
    rewardedAdReviver = CreateRewardedAd(unitId);
    if (!rewardedAdReviver) return;
    platform::Ref<AnunciosHelper> self(this);
    rewardedAdReviver->OnUserEarnedReward.AddListener([self](platform::RewardedAd& s, const platform::AdReward& r) {
        if (self) self->HandleUserEarnedRevive(s, r);
    });
}

std::shared_ptr<platform::RewardedAd> AnunciosHelper::CreateRewardedAd(const std::string& rewardedAdUnitId) {
    platform::AdvertisingSdk* sdk = platform::AdvertisingSdk::Current();
    if (!sdk) return nullptr;  // no SDK on this platform: never any ad
    auto ad = sdk->CreateRewardedAd(rewardedAdUnitId);
    if (!ad) return nullptr;
    // The handlers hold a handle, not the facade: an ad outliving its facade
    // calls nothing.
    platform::Ref<AnunciosHelper> self(this);
    ad->OnAdLoaded.AddListener([self](platform::RewardedAd& s) {
        if (self) self->HandleRewardedAdLoaded(s);
    });
    ad->OnAdOpening.AddListener([self](platform::RewardedAd& s) {
        if (self) self->HandleRewardedAdOpening(s);
    });
    ad->OnAdFailedToShow.AddListener([self](platform::RewardedAd& s, const platform::AdError& e) {
        if (self) self->HandleRewardedAdFailedToShow(s, e);
    });
    ad->OnAdClosed.AddListener([self](platform::RewardedAd& s) {
        if (self) self->HandleRewardedAdClosed(s);
    });
    // Loading starts once the listeners above are in place, so they cannot miss an event it
    // raises.
    ad->LoadAd(platform::AdRequest{});
    return ad;
}

bool AnunciosHelper::TemRewarded(TipoAnuncioRewarded tipo) {
    if (tipo != TipoAnuncioRewarded::REVIVER) return false;
    if (!rewardedAdReviver) return false;
    // Strictly later than the interval: a reward at 100 s with an interval of 10 allows the next
    // ad after 110 s. The initial -1 makes the first one wait until past 9 s.
    if (!(Agora() > tempoUltimoReward + static_cast<float>(intervaloEntreRewardedsReviver))) return false;
    return rewardedAdReviver->IsLoaded();
}

void AnunciosHelper::ShowRewarded(TipoAnuncioRewarded tipo) {
    assistindoAd = true;
    if (tipo == TipoAnuncioRewarded::REVIVER && rewardedAdReviver && rewardedAdReviver->IsLoaded())
        rewardedAdReviver->Show();
}

bool AnunciosHelper::TemRecompensa(TipoAnuncioRewarded tp) { return temRecompensa && tp == tipoRecompensa; }

// The reward stays set until this call, so whoever grants it must also consume it, or
// TemRecompensa keeps answering true.
void AnunciosHelper::ConsumirRecompensa() {
    tipoRecompensa = TipoAnuncioRewarded::INDEFINIDO;
    temRecompensa = false;
}

void AnunciosHelper::HandleRewardedAdLoaded(platform::RewardedAd&) {}
void AnunciosHelper::HandleRewardedAdOpening(platform::RewardedAd&) {}

// A failure fires the same event as a close, so listeners learn the outcome from TemRecompensa.
// The flag drops first, and they already read AssistindoAd as false.
void AnunciosHelper::HandleRewardedAdFailedToShow(platform::RewardedAd&, const platform::AdError&) {
    assistindoAd = false;
    AoFecharRewarded.Invoke();
}

void AnunciosHelper::HandleRewardedAdClosed(platform::RewardedAd&) {
    assistindoAd = false;
    AoFecharRewarded.Invoke();
}

// Only an earned reward restarts the interval; closing the video without one leaves
// tempoUltimoReward as it was.
void AnunciosHelper::HandleUserEarnedRevive(platform::RewardedAd&, const platform::AdReward&) {
    tipoRecompensa = TipoAnuncioRewarded::REVIVER;
    temRecompensa = true;
    tempoUltimoReward = Agora();
}

}  // namespace zalvora
