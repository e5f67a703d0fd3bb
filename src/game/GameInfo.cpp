#include "game/GameInfo.h"

#include "game/BuildSettings.h"
#include "game/helpers/DetectAndroidTV.h"
#include "platform/input/Input.h"

namespace zalvora {

PlataformaAndroid GameInfo::GetPlataformaAndroid() { return BuildSettings::kPlataformaAndroid; }

bool GameInfo::UsandoGamepad() { return !platform::Input::GetJoystickNames().empty(); }

bool GameInfo::RodandoEmTV() { return DetectAndroidTV::AndroidTV(); }

}  // namespace zalvora
