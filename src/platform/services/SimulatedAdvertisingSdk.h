#pragma once
// An advertising SDK that runs inside the engine, for tests: ads load after a
// set delay of scaled time, show, and then close with or without the reward,
// or fail to show, as the test chooses.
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
    std::vector<std::weak_ptr<Ad>> ads_;
};

}  // namespace platform
