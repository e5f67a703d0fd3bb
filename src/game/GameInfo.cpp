#include "game/GameInfo.h"

#include "game/BuildSettings.h"

namespace zalvora {

PlataformaAndroid GameInfo::GetPlataformaAndroid() { return BuildSettings::kPlataformaAndroid; }

}  // namespace zalvora
