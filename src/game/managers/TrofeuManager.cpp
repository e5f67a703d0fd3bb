/*
 * Keeps a table of seven trophies, built at the first request, and passes completed ones to the
 * achievements service. Reporting by identifier goes through GetTrofeu, which scans the table, and
 * then through the overload that checks the sign-in.
 */
#include "game/managers/TrofeuManager.h"

#include <string>

#include "game/BuildSettings.h"
#include "game/ClassWideState.h"
#include "platform/services/AchievementsService.h"

namespace zalvora {

std::unique_ptr<TrofeuManager::Catalogo> TrofeuManager::trofeus;

namespace {
const ClassWideReset kReset{&TrofeuManager::ResetClassWide};

std::shared_ptr<const Trofeu> Novo(const char* img, TrofeusEnum codigo, std::string_view conquista,
                                   const char* gameCenter) {
    return std::make_shared<const Trofeu>(img, codigo, std::string(conquista), gameCenter);
}
}  // namespace

// The next GetTrofeus call builds a new table. A reference to the old one must not be kept across
// this call, while a shared pointer copied from it stays valid.
void TrofeuManager::ResetClassWide() { trofeus.reset(); }

const TrofeuManager::Catalogo& TrofeuManager::GetTrofeus() {
    if (trofeus) return *trofeus;
    namespace B = BuildSettings;
    trofeus = std::make_unique<Catalogo>();
    Catalogo& c = *trofeus;
    c[0] = Novo("trofeuBronze", TrofeusEnum::BRONZE, B::kConquistaBronze, "trofeu_01");
    c[1] = Novo("trofeuPrata", TrofeusEnum::PRATA, B::kConquistaPrata, "trofeu_02");
    c[2] = Novo("trofeuOuro", TrofeusEnum::OURO, B::kConquistaOuro, "trofeu_03");
    c[3] = Novo("trofeuPlatina", TrofeusEnum::PLATINA, B::kConquistaPlatina, "trofeu_04");
    // The scenery trophies are not in identifier order.
    c[4] = Novo("", TrofeusEnum::AFUNDA_NAVIO, B::kConquistaAfundaNavio, "trofeu_07");
    c[5] = Novo("", TrofeusEnum::CAI_COCO, B::kConquistaCaiCoco, "trofeu_06");
    c[6] = Novo("", TrofeusEnum::QUEBRAR_COCO, B::kConquistaQuebrarCoco, "trofeu_05");
    return c;
}

// Matches on codigo and not on position: QUEBRAR_COCO sits at index 6 although its last argument
// is "trofeu_05". Code that needs a certain trophy should come through here.
std::shared_ptr<const Trofeu> TrofeuManager::GetTrofeu(TrofeusEnum codigo) {
    for (const auto& t : GetTrofeus())
        if (t && t->codigo == codigo) return t;
    return nullptr;
}

void TrofeuManager::ReportarTrofeu(TrofeusEnum codigo) {
    if (auto t = GetTrofeu(codigo)) ReportarTrofeu(*t);
}

void TrofeuManager::ReportarTrofeu(const Trofeu& trofeu) {
    auto& servico = platform::AchievementsService::Current();
    if (!servico.IsSignedIn()) return;
    // 100.0 is the full percentage; the empty callback discards the service's answer.
    servico.ReportProgress(trofeu.GetCodigoRedeSocial(), 100.0, [](bool) {});
}

}  // namespace zalvora
