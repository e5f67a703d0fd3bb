#include "platform/services/AchievementsService.h"

#include "platform/core/Engine.h"
#include "platform/services/LocalAchievements.h"

namespace platform {
namespace {
std::shared_ptr<AchievementsService>& Installed() {
    static std::shared_ptr<AchievementsService> service;
    return service;
}

// One local profile per engine, so that its listeners end with the engine.
struct LocalProfile final : EngineModule {
    LocalAchievements service;
};
}  // namespace

AchievementsService& AchievementsService::Current() {
    if (auto& s = Installed()) return *s;
    return Engine::Get().GetModule<LocalProfile>().service;
}

void AchievementsService::Install(std::shared_ptr<AchievementsService> service) { Installed() = std::move(service); }

}  // namespace platform
