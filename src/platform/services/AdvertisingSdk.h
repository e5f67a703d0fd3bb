#pragma once
// The mobile advertising SDK, rewarded video only, as the game uses it:
// initialise; create, load and show a rewarded ad for a unit id; is-loaded;
// the events loaded, opening, failed to show, closed, user earned reward.
//
// Platforms that have an SDK install one with AdvertisingSdk::Install; the
// desktop build has none. Events are raised on the engine's main thread.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Event.h"

namespace platform {

struct AdRequest {};  // no options

struct AdError {
    std::string message;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    // Each event passes the ad that raised it (the sender).
    Event<RewardedAd&> OnAdLoaded;
    Event<RewardedAd&> OnAdOpening;
    Event<RewardedAd&, const AdError&> OnAdFailedToShow;
    Event<RewardedAd&> OnAdClosed;
    Event<RewardedAd&, const AdReward&> OnUserEarnedReward;
};

class AdvertisingSdk {
public:
    virtual ~AdvertisingSdk() = default;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    // Pause the application while a full-screen ad is shown (an iOS option).
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;

    // The platform's SDK, or none.
    static AdvertisingSdk* Current();
    // Installs (or, with none, removes) the SDK of this process.
    static void Install(std::shared_ptr<AdvertisingSdk> sdk);
};

}  // namespace platform
