#pragma once
// The desktop achievements service: a local profile kept in the engine's
// store.
//   "achievements.signedIn"    int; 0 = signed out, absent or anything else
//                              = signed in (the setting that signs out)
//   "achievements.unlocked.ID" int 1, once achievement ID has been completed
// A completed report is written to disk at once. Signed out, a report is
// refused (callback false) and nothing is kept.
#include <string>

#include "platform/services/AchievementsService.h"

namespace platform {

class LocalAchievements final : public AchievementsService {
public:
    static constexpr const char* kSignedInKey = "achievements.signedIn";
    static constexpr const char* kUnlockedPrefix = "achievements.unlocked.";

    bool IsSignedIn() const override;
    // Progress of 100 or more completes the id; less is taken and forgotten
    // (the local profile keeps completion only).
    void ReportProgress(const std::string& id, double progress, ReportCallback callback) override;

    // Changes the setting (kept in the store, so it holds for later runs).
    void SetSignedIn(bool signedIn);
    bool IsUnlocked(const std::string& id) const;
};

}  // namespace platform
