/*
 * Keeps sign-in and unlock state in the key-value store and reads it afresh on each query, with no
 * copy held here.
 */
#include "platform/services/LocalAchievements.h"

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace platform {

bool LocalAchievements::IsSignedIn() const { return Store::GetInt(kSignedInKey, 1) != 0; }

void LocalAchievements::SetSignedIn(bool signedIn) { Store::SetInt(kSignedInKey, signedIn ? 1 : 0); }

bool LocalAchievements::IsUnlocked(const std::string& id) const { return Store::HasKey(kUnlockedPrefix + id); }

void LocalAchievements::ReportProgress(const std::string& id, double progress, ReportCallback callback) {
    auto answer = [&](bool ok) {
        if (callback) callback(ok);
    };
    if (!IsSignedIn()) {
        answer(false);
        return;
    }
    if (id.empty()) {
        Log::Write("achievements: report without an id refused");
        answer(false);
        return;
    }
    // NaN compares false: not complete.
    const bool completes = progress >= 100.0 && !IsUnlocked(id);
    if (completes) {
        // Stored before the callback and OnUnlocked run, so a handler that reports the same id
        // again finds it unlocked and raises no second event.
        Store::SetInt(kUnlockedPrefix + id, 1);
        Store::Save();
    }
    answer(true);
    if (completes) OnUnlocked.Invoke(id);
}

}  // namespace platform
