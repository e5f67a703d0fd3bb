/*
 * Builds leaderboard results, formatting the current local time as their date when the caller
 * gives none.
 */
#include "game/social/Placar.h"

#include <cstdio>
#include <utility>

namespace zalvora {
namespace {
std::string Agora() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return Placar::FormatarData(local);
}
}  // namespace

Placar::Placar(ModoDeJogo modo, std::string nome, std::int32_t g)
    : Placar(modo, std::move(nome), g, Agora()) {}

Placar::Placar(ModoDeJogo modo, std::string nome, std::int32_t g, std::string d)
    : modoDeJogo(modo), nomeJogador(std::move(nome)), gols(g), data(std::move(d)) {}

std::string Placar::FormatarData(const std::tm& tm) {
    // Hours 0 and 12 both read 12: 0 gives 12 AM, 12 gives 12 PM and 13 gives 1 PM.
    const int hora12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    char buf[64];
    // std::tm counts months from 0 and years from 1900.
    std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900, hora12,
                  tm.tm_min, tm.tm_sec, tm.tm_hour < 12 ? "AM" : "PM");
    return buf;
}

}  // namespace zalvora
