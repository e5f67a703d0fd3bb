/*
 * Chooses a scene's ad component by whether an advertising SDK is current, so InstallSimulatedAds
 * has to run before BuildAdsFacade for the scene to get AnunciosHelper.
 */
#include "content/AdsFacade.h"

#include "game/ads/AnunciosHelper.h"
#include "game/ads/AnunciosHelperEditorProxy.h"
#include "content/MatchTuning.h"
#include "platform/core/SceneObject.h"
#include "platform/services/SimulatedAdvertisingSdk.h"

namespace content {

void BuildAdsFacade() {
    platform::SceneObject& ads = platform::SceneObject::Create("AnunciosHelper");
    // Tested once per build: an SDK installed later does not replace a proxy already added here.
    if (platform::AdvertisingSdk::Current()) ads.AddComponent<zalvora::AnunciosHelper>();
    else ads.AddComponent<zalvora::AnunciosHelperEditorProxy>();
}

void InstallSimulatedAds() {
    auto& sdk = platform::SimulatedAdvertisingSdk::InstallForEngine();
    sdk.settings.loadDelay = tuning::kSegundosParaCarregarVideo;
    sdk.settings.showLength = tuning::kSegundosDoVideo;
    sdk.settings.outcome = platform::SimulatedShowOutcome::EarnReward;
}

}  // namespace content
