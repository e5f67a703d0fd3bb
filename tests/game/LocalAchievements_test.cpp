/*
 * Checks the achievement service that is current when no other is installed. A report at 100 is
 * written to the store at once and raises OnUnlocked only the first time, even across runs, while
 * a signed-out profile refuses reports. Tests reach it through AchievementsService::Current and
 * restart with NewProcess to see what the store kept.
 */
#include "platform/services/LocalAchievements.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/GameFixture.h"

namespace zalvora_test {
namespace {

using platform::AchievementsService;
using platform::LocalAchievements;
using platform::Store;

class LocalAchievementsTest : public GameFixture {
protected:
    // The reference cast throws std::bad_cast while another service is installed, so tests that
    // use this must not install the recorder.
    LocalAchievements& local() { return dynamic_cast<LocalAchievements&>(AchievementsService::Current()); }
};

TEST_F(LocalAchievementsTest, SignedInByDefaultRecordsOnceAndRaisesUnlockedOnce) {
    ASSERT_TRUE(AchievementsService::Current().IsSignedIn());
    std::vector<std::string> unlocked;
    std::vector<bool> answers;
    AchievementsService::Current().OnUnlocked.AddListener([&](const std::string& id) { unlocked.push_back(id); });
    // The callback tells that a report was accepted, not that it unlocked something: both answers
    // are true, but only one event is raised.
    for (int i = 0; i < 2; ++i)
        AchievementsService::Current().ReportProgress("CgkIabc", 100.0, [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(unlocked, std::vector<std::string>{"CgkIabc"});
    EXPECT_TRUE(local().IsUnlocked("CgkIabc"));
    EXPECT_EQ(Store::instance().pendingChanges(), 0u) << "written to disk at once";

    NewProcess();
    EXPECT_TRUE(local().IsUnlocked("CgkIabc"));
    unlocked.clear();
    AchievementsService::Current().OnUnlocked.AddListener([&](const std::string& id) { unlocked.push_back(id); });
    AchievementsService::Current().ReportProgress("CgkIabc", 100.0, nullptr);
    EXPECT_TRUE(unlocked.empty()) << "completed in an earlier run";
}

TEST_F(LocalAchievementsTest, SignedOutRefusesAndKeepsNothing) {
    local().SetSignedIn(false);
    NewProcess();  // the setting holds for later runs
    EXPECT_FALSE(AchievementsService::Current().IsSignedIn());
    std::vector<bool> answers;
    AchievementsService::Current().ReportProgress("CgkIabc", 100.0, [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(local().IsUnlocked("CgkIabc"));
    local().SetSignedIn(true);
    EXPECT_TRUE(AchievementsService::Current().IsSignedIn());
}

TEST_F(LocalAchievementsTest, PartialProgressAndBadIdsCompleteNothing) {
    struct Caso {
        const char* id;
        double progresso;
        bool aceito;
    };
    // NaN compares false with every number, so it is accepted like 99.9 without completing
    // anything. The empty id is refused even at 100.
    const Caso tabela[] = {{"a", 99.9, true}, {"b", 0.0, true}, {"c", std::nan(""), true}, {"", 100.0, false}};
    for (const auto& c : tabela) {
        // Starts as the opposite of the expected answer, so a callback that never runs fails the
        // check.
        bool resposta = !c.aceito;
        AchievementsService::Current().ReportProgress(c.id, c.progresso, [&](bool ok) { resposta = ok; });
        EXPECT_EQ(resposta, c.aceito) << c.id;
        EXPECT_FALSE(local().IsUnlocked(c.id)) << c.id;
    }
}

TEST_F(LocalAchievementsTest, AnInstalledServiceTakesOver) {
    auto rec = InstallRecorder();
    EXPECT_EQ(&AchievementsService::Current(), rec.get());
    // Installing null brings the local service back.
    AchievementsService::Install(nullptr);
    EXPECT_NE(dynamic_cast<LocalAchievements*>(&AchievementsService::Current()), nullptr);
}

}  // namespace
}  // namespace zalvora_test
