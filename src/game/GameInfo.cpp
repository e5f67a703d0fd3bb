#include "game/GameInfo.h"

#include "game/BuildSettings.h"
#include "platform/input/Input.h"

namespace zalvora {

PlataformaAndroid GameInfo::GetPlataformaAndroid() { return BuildSettings::kPlataformaAndroid; }

bool GameInfo::UsandoGamepad() { return !platform::Input::GetJoystickNames().empty(); }

}  // namespace zalvora
