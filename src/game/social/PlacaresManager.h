#pragma once
// The local leaderboard: every named result of both modes in one list,
// best first, stored as one JSON text under "placares":
//   {"listaPlacares":[{"mj":0,"nj":"Ana","gs":12,"dt":"12/23/2026 9:29:04 AM"}]}
// (see docs/SAVE_FORMAT.md). The stored text is kept to kTamanhoMaximo
// bytes, half of what the reader takes, by leaving out the lowest results.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ModoDeJogo.h"
#include "game/social/Placar.h"

namespace zalvora {

class PlacaresManager {
public:
    static constexpr const char* kChave = "placares";
    // Where an unreadable "placares" text is kept (see BackupHelper).
    static constexpr const char* kChaveBackup = "placares.bak";
    // The longest text a save writes: past it the lowest results go, so the
    // writer never writes what the reader (16 MiB) would refuse. About
    // 100,000 results of a usual name.
    static constexpr std::size_t kTamanhoMaximo = std::size_t{8} << 20;

    // The stored form of one result.
    struct PlacarSaveInfo {
        PlacarSaveInfo() = default;
        explicit PlacarSaveInfo(const Placar& p);
        ModoDeJogo mj = ModoDeJogo::NORMAL;
        std::string nj;
        std::int32_t gs = 0;
        std::string dt;
    };
    // The root of the stored text.
    struct SaveInfo {
        std::vector<PlacarSaveInfo> listaPlacares;
    };

    // The manager, created (and loaded from the store) on first use.
    static std::shared_ptr<PlacaresManager> GetInstance();

    // The results of one mode, best first; none while nothing has ever been
    // stored, an empty list when no result has that mode.
    std::optional<std::vector<Placar>> GetPlacaresPorModo(ModoDeJogo modo) const;
    // Adds a result, sorts by goals (equal goals keep the earlier result
    // first), leaves out the lowest past kTamanhoMaximo (and logs how many),
    // writes "placares", asks the store to write to disk, reloads.
    void SalvarPlacar(const Placar& placar);

    // The stored text of a SaveInfo, and back; none for a text that is not
    // exactly that shape (reason in `motivo`).
    static std::string ParaJson(const SaveInfo& info);
    static std::optional<SaveInfo> DeJson(const std::string& texto, std::string& motivo);
    // Keeps the first results of `lista` whose stored text takes at most
    // `maximo` bytes; returns how many were left out.
    static std::size_t CortarAoTamanho(std::vector<PlacarSaveInfo>& lista, std::size_t maximo);

    // Back to "no manager" (see ClassWideState.h).
    static void ResetClassWide();

private:
    PlacaresManager();
    void CarregarPlacares();
    // Negative when p1 has more goals, zero when equal, positive when p2 has.
    static int OrdenarPorGols(const PlacarSaveInfo& p1, const PlacarSaveInfo& p2);

    std::vector<PlacarSaveInfo> listaPlacares;
    std::optional<std::vector<Placar>> placares;
    static std::shared_ptr<PlacaresManager> instance;
};

}  // namespace zalvora
