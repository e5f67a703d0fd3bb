#pragma once
// The achievements service as the game uses it: is the local user signed in,
// and report progress (a percentage, 100 = complete) for an achievement id.
//
// Platforms with a real service install one with AchievementsService::Install;
// without one, Current() gives the engine's local profile (LocalAchievements).
// Everything runs on the engine's main thread.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Event.h"

namespace platform {

class AchievementsService {
public:
    // success: the service took the report. Called exactly once per report,
    // possibly before ReportProgress returns; it may report again.
    using ReportCallback = std::function<void(bool success)>;

    virtual ~AchievementsService() = default;

    virtual bool IsSignedIn() const = 0;
    virtual void ReportProgress(const std::string& id, double progress, ReportCallback callback) = 0;

    // Raised once per achievement, when a report first completes it, with its
    // id; the interface may show it whenever it likes. Raised after the
    // report's callback.
    Event<const std::string&> OnUnlocked;

    // The installed service, else the local profile of the running engine.
    static AchievementsService& Current();
    // Installs (or, with none, removes) this process's service.
    static void Install(std::shared_ptr<AchievementsService> service);
};

}  // namespace platform
