#pragma once
// The app store a build targets.
#include <cstdint>

namespace zalvora {

enum class PlataformaAndroid : std::int32_t { GOOGLE_PLAY = 0, AMAZON = 1, SAMSUNG = 2, OUTRA = 3 };

}  // namespace zalvora
