/*
 * Checks the player record: the goals and chances of the current match, the best score, the
 * trophies, and their storage with the options as one JSON text under "pij". AddGol counts a goal
 * and, at certain totals, gives an award, which is logged and reported to the current achievement
 * service if that is signed in. Salvar writes the text to disk, and creating a record reads it
 * back and replaces the options as well. An unusable text gives defaults and is copied to
 * "pij.bak". Tests that count reports install the recorder before scoring.
 */
#include "game/PlayerInfo.h"

#include <gtest/gtest.h>

#include "game/Opcoes.h"
#include "game/managers/TrofeuManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Application.h"
#include "game/GameFixture.h"

namespace zalvora_test {
namespace {

using platform::Store;
using zalvora::Opcoes;
using zalvora::PlayerInfo;
using zalvora::TrofeusEnum;

class PlayerInfoTest : public GameFixture {};

TEST_F(PlayerInfoTest, FirstRunHasDefaultsAndSavesEmptyTrophy) {
    auto p = PlayerInfo::GetInstance();
    EXPECT_EQ(p->GetGols(), 0);
    EXPECT_EQ(p->GetMaxGols(), 0);
    EXPECT_EQ(p->GetChances(), 5);
    EXPECT_FALSE(p->GetTrofeus().has_value());
    EXPECT_FALSE(p->TemRecorde());
    EXPECT_EQ(p->GetTrofeu(), nullptr);
    // Creating the record only reads; the key appears with the first Salvar.
    EXPECT_FALSE(Store::HasKey("pij"));

    p->AtualizarMaxGols(12);
    p->Salvar();
    EXPECT_EQ(Store::GetString("pij"),
              R"({"op":{"s":false,"n":true,"a":true,"v":true,"me":false},"p":{"g":"12","t":""}})");
    EXPECT_EQ(Store::instance().pendingChanges(), 0u) << "Salvar writes to disk";
    EXPECT_FALSE(PlayerInfo::Salvando());
}

TEST_F(PlayerInfoTest, GetInstanceKeepsTheRecordAndGetNewInstanceReplacesIt) {
    // GetInstance hands out the same record until GetNewInstance puts a fresh one in its place,
    // which starts at 0 goals. Pointers taken before that stay valid but no longer follow the
    // current record.
    auto a = PlayerInfo::GetInstance();
    a->AddGol();
    EXPECT_EQ(PlayerInfo::GetInstance(), a);
    auto b = PlayerInfo::GetNewInstance();
    EXPECT_NE(b, a);
    EXPECT_EQ(PlayerInfo::GetInstance(), b);
    EXPECT_EQ(b->GetGols(), 0);
    EXPECT_EQ(a->GetGols(), 1) << "an earlier reference keeps its record";
}

// Goals scored in one match -> the trophy lines logged and what is kept.
struct LimiarCase {
    int gols;
    std::vector<std::string> linhas;
    const char* primeiro;  // nullptr: none
};

class PlayerInfoThresholds : public PlayerInfoTest, public ::testing::WithParamInterface<LimiarCase> {};

// The kept trophy stays at the first award while the log lines and reports grow with each
// threshold passed.
TEST_P(PlayerInfoThresholds, AwardsOnThe4th8th13th20thGoal) {
    auto rec = InstallRecorder();
    auto p = PlayerInfo::GetInstance();
    // Clears lines from creating the record, so what follows belongs to the goals.
    driver().ClearLog();
    for (int i = 0; i < GetParam().gols; ++i) p->AddGol();
    EXPECT_EQ(p->GetGols(), GetParam().gols);
    std::vector<std::string> trofeus;
    // Only trophy lines are compared, so other lines logged while scoring do not matter.
    for (const auto& l : Log())
        if (l.rfind("trofeu = ", 0) == 0) trofeus.push_back(l);
    EXPECT_EQ(trofeus, GetParam().linhas);
    EXPECT_EQ(rec->reports.size(), GetParam().linhas.size());
    if (GetParam().primeiro) {
        EXPECT_EQ(p->GetTrofeus(), std::optional<std::string>(GetParam().primeiro));
    } else {
        EXPECT_FALSE(p->GetTrofeus().has_value());
    }
}

// The counts sit on both sides of the thresholds: 3 and 4, 7 and 8, 19 and 20, with 13 met
// exactly. 25 shows that nothing more is awarded after the twentieth goal.
INSTANTIATE_TEST_SUITE_P(
    Goals, PlayerInfoThresholds,
    ::testing::Values(LimiarCase{3, {}, nullptr}, LimiarCase{4, {"trofeu = BRONZE"}, "BRONZE"},
                      LimiarCase{7, {"trofeu = BRONZE"}, "BRONZE"},
                      LimiarCase{8, {"trofeu = BRONZE", "trofeu = PRATA"}, "BRONZE"},
                      LimiarCase{13, {"trofeu = BRONZE", "trofeu = PRATA", "trofeu = OURO"}, "BRONZE"},
                      LimiarCase{19, {"trofeu = BRONZE", "trofeu = PRATA", "trofeu = OURO"}, "BRONZE"},
                      LimiarCase{20, {"trofeu = BRONZE", "trofeu = PRATA", "trofeu = OURO", "trofeu = PLATINA"},
                                 "BRONZE"},
                      LimiarCase{25, {"trofeu = BRONZE", "trofeu = PRATA", "trofeu = OURO", "trofeu = PLATINA"},
                                 "BRONZE"}));

TEST_F(PlayerInfoTest, ReportsTheAchievementIdOfEachAwardAtFullProgress) {
    auto rec = InstallRecorder();
    auto p = PlayerInfo::GetInstance();
    // Eight goals pass two thresholds, BRONZE at the 4th and PRATA at the 8th.
    for (int i = 0; i < 8; ++i) p->AddGol();
    ASSERT_EQ(rec->reports.size(), 2u);
    EXPECT_EQ(rec->reports[0], zalvora::TrofeuManager::GetTrofeu(TrofeusEnum::BRONZE)->codigoGooglePlay);
    EXPECT_EQ(rec->reports[1], zalvora::TrofeuManager::GetTrofeu(TrofeusEnum::PRATA)->codigoGooglePlay);
    EXPECT_EQ(rec->progress, (std::vector<double>{100.0, 100.0}));
    // The two getters differ after several awards: GetTrofeu gives the latest, GetTrofeus the name
    // of the first one ever.
    EXPECT_EQ(p->GetTrofeu()->codigo, TrofeusEnum::PRATA) << "the most recent award";
}

TEST_F(PlayerInfoTest, TheFirstTrophyEverIsKeptAcrossMatchesAndRuns) {
    auto p = PlayerInfo::GetInstance();
    // PRATA comes first on purpose: what is kept depends on the order of the awards, not on their
    // rank.
    p->Premiar(TrofeusEnum::PRATA);
    p->Premiar(TrofeusEnum::BRONZE);
    EXPECT_EQ(p->GetTrofeus(), std::optional<std::string>("PRATA"));
    p->Salvar();

    NewProcess();
    auto q = PlayerInfo::GetInstance();
    EXPECT_EQ(q->GetTrofeus(), std::optional<std::string>("PRATA"));
    // The fourth goal awards BRONZE in this run, and the stored PRATA must still stay.
    for (int i = 0; i < 4; ++i) q->AddGol();
    EXPECT_EQ(q->GetTrofeus(), std::optional<std::string>("PRATA"));
}

TEST_F(PlayerInfoTest, EveryMatchThatReachesAThresholdReportsAgain) {
    auto rec = InstallRecorder();
    for (int match = 0; match < 2; ++match) {
        // A new record stands for a new match. Its goals start at zero, so the fourth goal is
        // reached again and the record reports it again; leaving out repeats is up to the service.
        auto p = PlayerInfo::GetNewInstance();
        for (int i = 0; i < 4; ++i) p->AddGol();
    }
    EXPECT_EQ(rec->reports.size(), 2u);
    EXPECT_EQ(LogCount("trofeu = BRONZE"), 2);
}

TEST_F(PlayerInfoTest, SignedOutRecordsAndLogsButReportsNothing) {
    auto rec = InstallRecorder();
    // Being signed out stops only the report; the trophy is still kept and logged.
    rec->signedIn = false;
    auto p = PlayerInfo::GetInstance();
    for (int i = 0; i < 4; ++i) p->AddGol();
    EXPECT_TRUE(rec->reports.empty());
    EXPECT_EQ(p->GetTrofeus(), std::optional<std::string>("BRONZE"));
    EXPECT_EQ(LogCount("trofeu = BRONZE"), 1);
    rec->signedIn = true;  // nothing was queued for later
    // The fifth goal is not a threshold, so a report here could only be a leftover from the
    // fourth.
    p->AddGol();
    EXPECT_TRUE(rec->reports.empty());
}

TEST_F(PlayerInfoTest, TheLocalProfileUnlocksOnceAndRaisesUnlocked) {
    std::vector<std::string> unlocked;
    platform::AchievementsService::Current().OnUnlocked.AddListener(
        [&](const std::string& id) { unlocked.push_back(id); });
    // Both matches report BRONZE, and the local service lets only the first raise the event.
    for (int match = 0; match < 2; ++match) {
        auto p = PlayerInfo::GetNewInstance();
        for (int i = 0; i < 4; ++i) p->AddGol();
    }
    const std::string bronze = zalvora::TrofeuManager::GetTrofeu(TrofeusEnum::BRONZE)->codigoGooglePlay;
    EXPECT_EQ(unlocked, std::vector<std::string>{bronze});
    // The local service marks an unlocked id with the int 1 under its own key, apart from the
    // "pij" text.
    EXPECT_EQ(Store::GetInt("achievements.unlocked." + bronze), 1);
}

TEST_F(PlayerInfoTest, ChancesNeverGoBelowZeroAndResetToFive) {
    auto p = PlayerInfo::GetInstance();
    // Two more than the five chances, so the last two calls have to leave it at 0.
    for (int i = 0; i < 7; ++i) p->ReduzChances();
    EXPECT_EQ(p->GetChances(), 0);
    p->ResetarChutes();
    EXPECT_EQ(p->GetChances(), 5);
}

// There are three ways to set the best score: AtualizarPlacar only raises it, AtualizarMaxGols
// takes any value, and NovoRecorde takes the goals of the current match and sets the record flag.
TEST_F(PlayerInfoTest, BestScoreUpdates) {
    auto p = PlayerInfo::GetInstance();
    p->AtualizarMaxGols(10);
    p->AtualizarPlacar(10);
    EXPECT_EQ(p->GetMaxGols(), 10) << "not greater: unchanged";
    p->AtualizarPlacar(4);
    EXPECT_EQ(p->GetMaxGols(), 10);
    p->AtualizarPlacar(11);
    EXPECT_EQ(p->GetMaxGols(), 11);
    p->AtualizarMaxGols(3);
    EXPECT_EQ(p->GetMaxGols(), 3) << "AtualizarMaxGols may lower it";
    for (int i = 0; i < 5; ++i) p->AddGol();
    p->NovoRecorde();
    EXPECT_TRUE(p->TemRecorde());
    EXPECT_EQ(p->GetMaxGols(), 5);
}

TEST_F(PlayerInfoTest, AGameOverBelowTheBestStillSavesTheBest) {
    auto p = PlayerInfo::GetInstance();
    p->AtualizarMaxGols(9);
    p->AddGol();
    // Stores the best score, 9, and not this match's single goal.
    p->Salvar();
    EXPECT_FALSE(p->TemRecorde());
    NewProcess();
    EXPECT_EQ(PlayerInfo::GetInstance()->GetMaxGols(), 9);
    EXPECT_EQ(PlayerInfo::GetInstance()->GetGols(), 0) << "goals are never stored";
}

TEST_F(PlayerInfoTest, RoundTripThroughTheStoreFileAndANewProcess) {
    auto p = PlayerInfo::GetInstance();
    auto o = Opcoes::GetInstance();
    // Every option is turned away from its default, so a member lost on the way would come back
    // with the wrong value.
    o->SetSocial(true);
    o->SetNarracao(false);
    o->SetAudio(false);
    o->SetVibrar(false);
    o->SetModoEconomico(true);
    for (int i = 0; i < 4; ++i) p->AddGol();
    p->NovoRecorde();
    p->Salvar();
    const std::string stored = Store::GetString("pij");
    EXPECT_EQ(stored, R"({"op":{"s":true,"n":false,"a":false,"v":false,"me":true},"p":{"g":"4","t":"BRONZE"}})");

    NewProcess();
    EXPECT_EQ(platform::AudioListener::volume(), 1.0f) << "a new engine starts at full volume";
    auto q = PlayerInfo::GetInstance();
    EXPECT_EQ(q->GetMaxGols(), 4);
    EXPECT_EQ(q->GetTrofeus(), std::optional<std::string>("BRONZE"));
    auto r = Opcoes::GetInstance();
    EXPECT_TRUE(r->GetSocial());
    EXPECT_FALSE(r->GetNarracao());
    EXPECT_FALSE(r->GetAudio());
    EXPECT_FALSE(r->GetVibrar());
    EXPECT_TRUE(r->GetModoEconomico());
    // The volume drops from 1.0 only after the record is loaded, which shows that loading applies
    // the options to the engine and does not just hold them.
    EXPECT_EQ(platform::AudioListener::volume(), 0.0f);
    EXPECT_EQ(platform::Application::targetFrameRate(), 30);
    // Saving what was just loaded must give the same text, so repeated runs do not alter the
    // record.
    q->Salvar();
    EXPECT_EQ(Store::GetString("pij"), stored);
}

// No options record exists at this point, so the save has to make one with defaults; they differ
// from the all-false options that an empty "op" object gives.
TEST_F(PlayerInfoTest, ASaveBeforeAnyOptionsWritesAndCreatesTheDefaults) {
    auto p = PlayerInfo::GetInstance();
    p->Salvar();
    EXPECT_EQ(Store::GetString("pij"),
              R"({"op":{"s":false,"n":true,"a":true,"v":true,"me":false},"p":{"g":"0","t":""}})");
}

// Stored "pij" texts that are read in part: what they give.
struct LeituraCase {
    const char* nome;
    const char* texto;
    int maxGols;
    const char* trofeus;
    // In the order of the JSON members: social, narration, audio, vibration, economy mode.
    bool s, n, a, v, me;
    bool guardado;  // kept under the backup key
};

class PlayerInfoReads : public PlayerInfoTest, public ::testing::WithParamInterface<LeituraCase> {};

TEST_P(PlayerInfoReads, ReadsWhatItCan) {
    const auto& c = GetParam();
    Store::SetString("pij", c.texto);
    driver().ClearLog();
    auto p = PlayerInfo::GetInstance();
    EXPECT_EQ(p->GetMaxGols(), c.maxGols);
    // A missing or mistyped "t" gives an empty name, not a missing value; GetTrofeus has no value
    // only when no record was loaded and nothing was awarded.
    EXPECT_EQ(p->GetTrofeus(), std::optional<std::string>(c.trofeus));
    auto o = Opcoes::GetInstance();
    EXPECT_EQ(o->GetSocial(), c.s);
    EXPECT_EQ(o->GetNarracao(), c.n);
    EXPECT_EQ(o->GetAudio(), c.a);
    EXPECT_EQ(o->GetVibrar(), c.v);
    EXPECT_EQ(o->GetModoEconomico(), c.me);
    EXPECT_EQ(Store::HasKey("pij.bak"), c.guardado);
    // The backup and the log line go together: neither appears when a member is merely missing.
    EXPECT_EQ(Log().size(), c.guardado ? 1u : 0u);
    if (c.guardado) {
        EXPECT_EQ(Store::GetString("pij.bak"), c.texto);
    }
}

// An option left out reads false even where a first start has true: "op":{} turns narration, audio
// and vibration off. A mistyped "t" or option costs only that member, but the text is kept aside,
// since the next save would lose what it held. The score may carry a sign, so "+15" is 15 and "-2"
// is -2.
INSTANTIATE_TEST_SUITE_P(
    Texts, PlayerInfoReads,
    ::testing::Values(
        LeituraCase{"MissingMembersReadFalseAndEmpty", R"({"op":{},"p":{"g":"7"}})", 7, "", false, false, false,
                    false, false, false},
        LeituraCase{"SomeOptions", R"({"op":{"a":true,"me":true},"p":{"g":"-2","t":"OURO"}})", -2, "OURO", false,
                    false, true, false, true, false},
        LeituraCase{"SignedPlus", R"({"op":{"n":true},"p":{"g":"+15","t":""}})", 15, "", false, true, false, false,
                    false, false},
        LeituraCase{"OrderDoesNotMatter", R"({"p":{"t":"PRATA","g":"3"},"op":{"v":true,"s":true}})", 3, "PRATA",
                    true, false, false, true, false, false},
        LeituraCase{"WrongTypedTrophyReadsEmpty", R"({"op":{"s":true},"p":{"g":"5","t":7}})", 5, "", true, false,
                    false, false, false, true},
        LeituraCase{"WrongTypedOptionReadsFalse", R"({"op":{"a":"yes","n":true},"p":{"g":"5","t":"OURO"}})", 5,
                    "OURO", false, true, false, false, false, true}),
    [](const auto& info) { return std::string(info.param.nome); });

// Stored "pij" texts that cannot be used at all.
struct IlegivelCase {
    const char* nome;
    std::string texto;
};

// Nesting far deeper than the format holds (it once overflowed the stack).
std::string Fundo(int niveis) { return std::string(niveis, '[') + std::string(niveis, ']'); }

class PlayerInfoUnreadable : public PlayerInfoTest, public ::testing::WithParamInterface<IlegivelCase> {};

TEST_P(PlayerInfoUnreadable, DefaultsOneLogLineAndTheTextKeptAside) {
    const std::string& texto = GetParam().texto;
    Store::SetString("pij", texto);
    Store::Save();
    // None of these is a default, so an options record reset by the failed load would show.
    auto antes = Opcoes::NewInstance(true, false, false, false, true);
    driver().ClearLog();

    auto p = PlayerInfo::GetInstance();
    EXPECT_EQ(p->GetMaxGols(), 0);
    EXPECT_FALSE(p->GetTrofeus().has_value());
    EXPECT_EQ(p->GetChances(), 5);
    EXPECT_EQ(Opcoes::GetInstance(), antes) << "the options record keeps what it holds";
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].rfind("pij ilegivel (", 0), 0u) << Log()[0];
    EXPECT_EQ(Store::GetString("pij.bak"), texto);

    // The next save replaces "pij" but not the only copy of the old text,
    // and both reach the file.
    p->AtualizarMaxGols(2);
    p->Salvar();
    NewProcess();
    EXPECT_EQ(Store::GetString("pij.bak"), texto);
    EXPECT_EQ(PlayerInfo::GetInstance()->GetMaxGols(), 2);
    // The text saved in between is readable, so this start logs nothing, and the backup from
    // before causes no complaint.
    EXPECT_TRUE(Log().empty());
}

// Unlike the trophy or an option, a bad "g" refuses the whole text, as does a missing "op" or "p".
// The score has to be a string holding one whole number with at most one sign: the number 12, "
// 12", "1.5" and "+-1" all fail. 2147483648 is 2^31, one more than a 32-bit int can hold.
INSTANTIATE_TEST_SUITE_P(
    Texts, PlayerInfoUnreadable,
    ::testing::Values(
                      IlegivelCase{"DeepMember", R"({"op":{},"p":{"g":"1","t":""},"x":)" + Fundo(100000) + "}"},
                      IlegivelCase{"DeepRoot", Fundo(100000)},
                      IlegivelCase{"NotJson", "{\"op\":{\"s\":tru"}, IlegivelCase{"Garbage", "\x01\x02 hello"},
                      IlegivelCase{"NotAnObject", "[1,2,3]"}, IlegivelCase{"JsonString", "\"pij\""},
                      IlegivelCase{"NoP", R"({"op":{"s":true}})"},
                      IlegivelCase{"NoOp", R"({"p":{"g":"3","t":"BRONZE"}})"},
                      IlegivelCase{"OpNotObject", R"({"op":true,"p":{"g":"3","t":""}})"},
                      IlegivelCase{"PNotObject", R"({"op":{},"p":"3"})"},
                      IlegivelCase{"GMissing", R"({"op":{},"p":{"t":"BRONZE"}})"},
                      IlegivelCase{"GEmpty", R"({"op":{},"p":{"g":"","t":""}})"},
                      IlegivelCase{"GNumber", R"({"op":{},"p":{"g":12,"t":""}})"},
                      IlegivelCase{"GWords", R"({"op":{},"p":{"g":"twelve","t":""}})"},
                      IlegivelCase{"GSpaces", R"({"op":{},"p":{"g":" 12","t":""}})"},
                      IlegivelCase{"GFraction", R"({"op":{},"p":{"g":"1.5","t":""}})"},
                      IlegivelCase{"GTooLarge", R"({"op":{},"p":{"g":"2147483648","t":""}})"},
                      IlegivelCase{"GDoubleSign", R"({"op":{},"p":{"g":"+-1","t":""}})"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(PlayerInfoTest, AnOlderKeptCopyIsNotOverwrittenByANewUnreadableText) {
    // The backup name is already taken by another text, so the new one has to move on to the next
    // free name, "pij.bak.1".
    Store::SetString("pij.bak", "old damage");
    Store::SetString("pij", "new damage");
    PlayerInfo::GetInstance();
    EXPECT_EQ(Store::GetString("pij.bak"), "old damage");
    EXPECT_EQ(Store::GetString("pij.bak.1"), "new damage");
    // Nothing was saved in between, so the same "pij" text is read again. It matches the copy in
    // "pij.bak.1", and without that comparison each load would add another backup.
    PlayerInfo::GetNewInstance();  // the same text again is not kept twice
    EXPECT_FALSE(Store::HasKey("pij.bak.2"));
}

}  // namespace
}  // namespace zalvora_test
