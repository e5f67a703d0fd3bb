#pragma once
// The player record: goals and attempts of the match being played, the best
// goal count ever, the trophies that follow from the goal count, and the
// persistence of the best score, the first trophy won and the options.
//
// One live record, class-wide; stored as one JSON text under "pij":
//   {"op":{"s":false,"n":true,"a":true,"v":true,"me":false},"p":{"g":"12","t":"BRONZE"}}
// (see docs/SAVE_FORMAT.md). Only "g", "t" and the options survive a run.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/social/Trofeu.h"

namespace zalvora {

class PlayerInfo {
public:
    static constexpr const char* kChave = "pij";
    // Where an unreadable "pij" text is kept (see BackupHelper).
    static constexpr const char* kChaveBackup = "pij.bak";

    // The live record, constructed (and so loaded from the store) on first use.
    static std::shared_ptr<PlayerInfo> GetInstance();
    // A new record, loaded afresh, becomes the live one.
    static std::shared_ptr<PlayerInfo> GetNewInstance();
    // True while Salvar runs.
    static bool Salvando();

    void ResetarChutes() { chances = maxChances; }
    std::int32_t GetChances() const { return chances; }
    // Never below 0.
    void ReduzChances();
    // Counts a goal; the 4th, 8th, 13th and 20th of a match award BRONZE,
    // PRATA, OURO and PLATINA (again in every match that reaches them).
    void AddGol();
    std::int32_t GetGols() const { return gols; }
    std::int32_t GetMaxGols() const { return maxGols; }
    // Unconditional: may lower the best score.
    void AtualizarMaxGols(std::int32_t vl) { maxGols = vl; }
    // Logs "trofeu = NAME", keeps the first trophy ever won in `trofeus` and
    // reports the award when the user is signed in.
    void Premiar(TrofeusEnum t);
    // The first trophy ever won (its name); none or empty before any.
    const std::optional<std::string>& GetTrofeus() const { return trofeus; }
    // Raises the best score to `pontos` if greater.
    void AtualizarPlacar(std::int32_t pontos);
    // The trophy most recently awarded to this record, or none.
    std::shared_ptr<const Trofeu> GetTrofeu() const { return trofeu; }
    void NovoRecorde();
    bool TemRecorde() const { return temRecorde; }
    // Writes "pij" with the live options and asks the store to write to disk.
    void Salvar();

    // Back to "no live record" (see ClassWideState.h).
    static void ResetClassWide();

private:
    PlayerInfo();
    void Carregar();
    void AddTrofeu(const std::shared_ptr<const Trofeu>& t);

    std::int32_t gols = 0;
    std::int32_t maxGols = 0;
    std::shared_ptr<const Trofeu> trofeu;
    std::optional<std::string> trofeus;
    static std::shared_ptr<PlayerInfo> playerInfo;
    static bool salvando;
    bool temRecorde = false;
    std::int32_t maxChances = 5;
    std::int32_t chances = 5;
};

}  // namespace zalvora
