#pragma once
// One result of the local leaderboard.
#include <cstdint>
#include <ctime>
#include <string>

#include "game/ModoDeJogo.h"

namespace zalvora {

class Placar {
public:
    // Dated now, in local time (see FormatarData).
    Placar(ModoDeJogo modoDeJogo, std::string nomeJogador, std::int32_t gols);
    Placar(ModoDeJogo modoDeJogo, std::string nomeJogador, std::int32_t gols, std::string data);

    std::int32_t GetGols() const { return gols; }
    const std::string& GetNomeJogador() const { return nomeJogador; }
    ModoDeJogo GetModoDeJogo() const { return modoDeJogo; }
    const std::string& GetDataCriado() const { return data; }

    // The one form of the date text, whatever the system's locale: the US
    // short date, a space and the long time, "12/23/2026 9:29:04 AM"
    // (month/day/year without leading zeros, 12-hour clock, AM or PM).
    static std::string FormatarData(const std::tm& local);

private:
    ModoDeJogo modoDeJogo;
    std::string nomeJogador;
    std::int32_t gols;
    std::string data;
};

}  // namespace zalvora
