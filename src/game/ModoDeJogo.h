#pragma once
// The game mode, shared by the match, the leaderboard and the screens.
#include <cstdint>

namespace zalvora {

enum class ModoDeJogo : std::int32_t { NORMAL = 0, POR_TEMPO = 1 };

}  // namespace zalvora
