/*
 * Checks the catalogue of seven trophies, the lookup by identifier, and the reporting of an earned
 * trophy. The catalogue is one shared object whose order differs from that of the Game Center
 * codes, so position and code are compared separately. Reporting is observed through a recorder
 * that stands in for the social service and lists the ids it receives.
 */
#include "game/managers/TrofeuManager.h"

#include <gtest/gtest.h>

#include <set>

#include "game/BuildSettings.h"
#include "game/GameFixture.h"

namespace zalvora_test {
namespace {

using zalvora::TrofeuManager;
using zalvora::TrofeusEnum;

class TrofeuManagerTest : public GameFixture {};

struct EntradaCase {
    std::size_t posicao;
    TrofeusEnum codigo;
    const char* gameCenter;
    const char* img;
};

TEST_F(TrofeuManagerTest, CatalogueInItsOrder) {
    const EntradaCase tabela[] = {
        {0, TrofeusEnum::BRONZE, "trofeu_01", "trofeuBronze"},
        {1, TrofeusEnum::PRATA, "trofeu_02", "trofeuPrata"},
        {2, TrofeusEnum::OURO, "trofeu_03", "trofeuOuro"},
        {3, TrofeusEnum::PLATINA, "trofeu_04", "trofeuPlatina"},
        {4, TrofeusEnum::AFUNDA_NAVIO, "trofeu_07", ""},
        {5, TrofeusEnum::CAI_COCO, "trofeu_06", ""},
        {6, TrofeusEnum::QUEBRAR_COCO, "trofeu_05", ""},
    };
    const auto& cat = TrofeuManager::GetTrofeus();
    EXPECT_EQ(&TrofeuManager::GetTrofeus(), &cat) << "the same object on every call";
    for (const auto& c : tabela) {
        SCOPED_TRACE(c.posicao);
        // Stops the test before an empty entry is dereferenced in the lines below.
        ASSERT_TRUE(cat[c.posicao]);
        EXPECT_EQ(cat[c.posicao]->codigo, c.codigo);
        EXPECT_EQ(cat[c.posicao]->codigoGameCenter, c.gameCenter);
        EXPECT_EQ(cat[c.posicao]->img, c.img);
        EXPECT_EQ(TrofeuManager::GetTrofeu(c.codigo), cat[c.posicao]) << "lookup by identifier, not by value";
        EXPECT_EQ(cat[c.posicao]->GetCodigoRedeSocial(), cat[c.posicao]->codigoGooglePlay);
    }
}

TEST_F(TrofeuManagerTest, AchievementIdsAreDistinctWithASharedPrefix) {
    std::set<std::string> ids;
    for (const auto& t : TrofeuManager::GetTrofeus()) {
        // With a start position of 0, rfind can match only at the beginning, so a result of 0
        // means that the id starts with the prefix.
        EXPECT_EQ(t->codigoGooglePlay.rfind(zalvora::BuildSettings::kConquistaPrefixo, 0), 0u) << t->codigoGooglePlay;
        EXPECT_GT(t->codigoGooglePlay.size(), zalvora::BuildSettings::kConquistaPrefixo.size());
        ids.insert(t->codigoGooglePlay);
    }
    // A set drops duplicates: if two trophies shared an id, only six would remain.
    EXPECT_EQ(ids.size(), 7u);
}

TEST_F(TrofeuManagerTest, AnIdentifierWithoutEntryGivesNoneAndReportsNothing) {
    auto rec = InstallRecorder();
    EXPECT_EQ(TrofeuManager::GetTrofeu(static_cast<TrofeusEnum>(9)), nullptr);
    // An unknown identifier is simply ignored, so callers need not look it up first.
    TrofeuManager::ReportarTrofeu(static_cast<TrofeusEnum>(9));
    EXPECT_TRUE(rec->reports.empty());
}

TEST_F(TrofeuManagerTest, ReportsOnlyWhileSignedIn) {
    auto rec = InstallRecorder();
    rec->signedIn = false;
    TrofeuManager::ReportarTrofeu(TrofeusEnum::CAI_COCO);
    EXPECT_TRUE(rec->reports.empty());
    rec->signedIn = true;
    TrofeuManager::ReportarTrofeu(TrofeusEnum::CAI_COCO);
    TrofeuManager::ReportarTrofeu(TrofeusEnum::CAI_COCO);
    // Two entries show that repeats are passed on rather than filtered, and that the attempt made
    // while signed out was not queued for later; otherwise there would be three.
    EXPECT_EQ(rec->reports, (std::vector<std::string>(2, std::string(zalvora::BuildSettings::kConquistaCaiCoco))));
}

TEST_F(TrofeuManagerTest, NamesOfTheIdentifiers) {
    EXPECT_EQ(zalvora::NomeTrofeu(TrofeusEnum::BRONZE), "BRONZE");
    EXPECT_EQ(zalvora::NomeTrofeu(TrofeusEnum::QUEBRAR_COCO), "QUEBRAR_COCO");
    // A value without a name falls back to its decimal digits.
    EXPECT_EQ(zalvora::NomeTrofeu(static_cast<TrofeusEnum>(42)), "42");
}

}  // namespace
}  // namespace zalvora_test
