/*
 * Holds the process-wide SDK slot and a simulated SDK that plays rewarded ads against engine time.
 * An ad goes from loading to loaded to showing to spent: LoadAd and Show record start times, and
 * Tick, driven by an engine module after each LateUpdate, compares them with the settings and
 * raises the events.
 */
#include "platform/services/AdvertisingSdk.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/services/SimulatedAdvertisingSdk.h"

namespace platform {
namespace {
std::shared_ptr<AdvertisingSdk>& Slot() {
    static std::shared_ptr<AdvertisingSdk> sdk;
    return sdk;
}
}  // namespace

AdvertisingSdk* AdvertisingSdk::Current() { return Slot().get(); }
void AdvertisingSdk::Install(std::shared_ptr<AdvertisingSdk> sdk) { Slot() = std::move(sdk); }

// ---- the simulation ----------------------------------------------------------

class SimulatedAdvertisingSdk::Ad final : public RewardedAd {
public:
    Ad(SimulatedAdvertisingSdk& sdk, std::string unit) : sdk_(&sdk), unit_(std::move(unit)) {}

    void LoadAd(const AdRequest&) override {
        loadRequestedAt_ = Now();
        // A negative delay means the load never finishes. Otherwise the ad becomes loaded in a
        // later Tick, not in this call, even with a delay of 0.
        loading_ = sdk_->settings.loadDelay >= 0;
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        if (!loaded_ || showing_) return;
        ++sdk_->shows;
        if (sdk_->settings.outcome == SimulatedShowOutcome::FailToShow) {
            // The failed attempt uses up the ad. The flag drops before the event, so a handler
            // sees the ad unloaded and can request a new load.
            loaded_ = false;
            OnAdFailedToShow.Invoke(*this, AdError{"simulated failure to show"});
            return;
        }
        showing_ = true;
        shownAt_ = Now();
        OnAdOpening.Invoke(*this);
    }
    bool showing() const { return showing_; }
    double Remaining(double now) const { return showing_ ? std::max(0.0, shownAt_ + sdk_->settings.showLength - now) : 0.0; }
    // Ends a running show without a reward: only OnAdClosed is raised.
    void CloseEarly() {
        if (!showing_) return;
        showing_ = false;
        loaded_ = false;
        OnAdClosed.Invoke(*this);
    }
    void Tick(double now) {
        if (loading_ && now >= loadRequestedAt_ + sdk_->settings.loadDelay) {
            loading_ = false;
            loaded_ = true;
            OnAdLoaded.Invoke(*this);
        }
        // Both flags change before the events, so a load requested by a handler is not undone, and
        // the reward comes before the close. Shown at 10 with a length of 5, the ad ends on the
        // first tick at 15 or later.
        if (showing_ && now >= shownAt_ + sdk_->settings.showLength) {
            showing_ = false;
            loaded_ = false;  // an ad is shown once
            if (sdk_->settings.outcome == SimulatedShowOutcome::EarnReward)
                OnUserEarnedReward.Invoke(*this, AdReward{"revive", 1});
            OnAdClosed.Invoke(*this);
        }
    }

private:
    static double Now() { return Engine::Current() ? Time::time() : 0.0; }
    SimulatedAdvertisingSdk* sdk_;
    std::string unit_;
    double loadRequestedAt_ = 0, shownAt_ = 0;
    bool loading_ = false, loaded_ = false, showing_ = false;
};

void SimulatedAdvertisingSdk::Initialize(std::function<void()> onComplete) {
    initialized = true;
    if (onComplete) onComplete();
}

std::shared_ptr<RewardedAd> SimulatedAdvertisingSdk::CreateRewardedAd(const std::string& adUnitId) {
    requestedUnitIds.push_back(adUnitId);
    auto ad = std::make_shared<Ad>(*this, adUnitId);
    // Kept as a weak reference: the caller owns the ad, and Tick drops the entry once the ad is
    // gone.
    ads_.push_back(ad);
    return ad;
}

std::shared_ptr<SimulatedAdvertisingSdk::Ad> SimulatedAdvertisingSdk::ShownAd() const {
    for (const auto& w : ads_)
        if (auto ad = w.lock(); ad && ad->showing()) return ad;
    return nullptr;
}

bool SimulatedAdvertisingSdk::Showing() const { return ShownAd() != nullptr; }

double SimulatedAdvertisingSdk::ShowRemaining(double now) const {
    const auto ad = ShownAd();
    return ad ? ad->Remaining(now) : 0.0;
}

void SimulatedAdvertisingSdk::CloseShownAd() {
    if (auto ad = ShownAd()) ad->CloseEarly();
}

void SimulatedAdvertisingSdk::Tick(double now) {
    auto ads = ads_;  // events may create new ads
    for (auto& w : ads)
        if (auto ad = w.lock()) ad->Tick(now);
    std::erase_if(ads_, [](const auto& w) { return w.expired(); });
}

namespace {
// Ticks the installed simulation once per frame, after the updates, so that
// its events arrive between frames like a real SDK's callbacks.
struct SimulatedSdkTicker final : EngineModule {
    std::weak_ptr<SimulatedAdvertisingSdk> sdk;
    void AfterLateUpdate(float) override {
        if (auto s = sdk.lock()) s->Tick(Time::time());
    }
    ~SimulatedSdkTicker() override {
        // The comparison leaves an SDK that was installed in the meantime in place.
        if (auto s = sdk.lock(); s && AdvertisingSdk::Current() == s.get()) AdvertisingSdk::Install(nullptr);
    }
};
}  // namespace

SimulatedAdvertisingSdk& SimulatedAdvertisingSdk::InstallForEngine() {
    auto sdk = std::make_shared<SimulatedAdvertisingSdk>();
    AdvertisingSdk::Install(sdk);
    // The ticker holds the SDK weakly; the slot owns it, so the returned reference is good while
    // this SDK stays installed.
    Engine::Get().GetModule<SimulatedSdkTicker>().sdk = sdk;
    return *sdk;
}

}  // namespace platform
