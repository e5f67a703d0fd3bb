#pragma once
// An advertising SDK that runs inside the engine, for tests and for builds
// without a real one: ads load after a set delay of scaled time, show for a
// set length, and then close with or without the reward, or fail to show,
// as the settings choose. The viewer may close a shown ad early (no reward).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/services/AdvertisingSdk.h"

namespace platform {

enum class SimulatedShowOutcome { EarnReward, CloseWithoutReward, FailToShow };

struct SimulatedAdSettings {
    double loadDelay = 1.0;    // seconds after LoadAd until loaded (negative: never loads)
    double showLength = 0.5;   // seconds the ad is on screen before it closes
    SimulatedShowOutcome outcome = SimulatedShowOutcome::EarnReward;
};

class SimulatedAdvertisingSdk final : public AdvertisingSdk {
public:
    SimulatedAdSettings settings;

    void Initialize(std::function<void()> onComplete) override;
    void SetiOSAppPauseOnBackground(bool pause) override { pauseOnBackground = pause; }
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;

    // An ad is on screen now, and the seconds left until it ends (0 when none).
    bool Showing() const;
    double ShowRemaining(double now) const;
    // The viewer closes the ad on screen before its end: it closes without
    // the reward. Nothing happens when none is shown.
    void CloseShownAd();

    // Advances every ad to the engine's clock (the module below calls it
    // each frame; tests may call it by hand).
    void Tick(double now);

    bool initialized = false;
    bool pauseOnBackground = false;
    std::vector<std::string> requestedUnitIds;  // one per CreateRewardedAd
    int shows = 0;

    // Installs a fresh simulated SDK for the running engine and returns it.
    static SimulatedAdvertisingSdk& InstallForEngine();

private:
    class Ad;
    std::shared_ptr<Ad> ShownAd() const;
    std::vector<std::weak_ptr<Ad>> ads_;
};

}  // namespace platform
