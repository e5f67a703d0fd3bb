#pragma once
// Shared fixture of the game tests: a headless engine with a real store file
// in a temporary folder, the game's class-wide state reset, English as the
// system language, and a way to play "a new process" on the same data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/ClassWideState.h"
#include "platform/services/AchievementsService.h"
#include "platform/store/KeyValueStore.h"
#include "support/HeadlessDriver.h"
#include "support/ScopedEnv.h"

namespace zalvora_test {

// Counts every report; signed in unless told otherwise.
class RecordingAchievements final : public platform::AchievementsService {
public:
    bool signedIn = true;
    std::vector<std::string> reports;
    std::vector<double> progress;
    bool IsSignedIn() const override { return signedIn; }
    void ReportProgress(const std::string& id, double p, ReportCallback cb) override {
        reports.push_back(id);
        progress.push_back(p);
        if (cb) cb(true);
    }
};

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetSystemLocale("en_US.UTF-8");
        zalvora::ResetClassWideState();
        drivers_.push_back(std::make_unique<testing_support::HeadlessDriver>());
    }
    void TearDown() override {
        platform::AchievementsService::Install(nullptr);
        while (!drivers_.empty()) drivers_.pop_back();  // the first one owns the folder
        zalvora::ResetClassWideState();
    }

    testing_support::HeadlessDriver& driver() { return *drivers_.back(); }

    // Ends this engine (the store reaches disk as at a normal quit), forgets
    // every class-wide value and starts a new engine on the same folder.
    void NewProcess() {
        const std::string dir = driver().dataDir();
        driver().Shutdown();
        zalvora::ResetClassWideState();
        testing_support::DriverOptions o;
        o.dataDir = dir;
        drivers_.push_back(std::make_unique<testing_support::HeadlessDriver>(o));
    }

    // Put back as it was when the test ends.
    void SetSystemLocale(const char* locale) { locale_.Set(locale); }

    std::shared_ptr<RecordingAchievements> InstallRecorder() {
        auto r = std::make_shared<RecordingAchievements>();
        platform::AchievementsService::Install(r);
        return r;
    }

    std::vector<std::string> Log() const { return drivers_.back()->LogLines(); }
    int LogCount(const std::string& line) const {
        int n = 0;
        for (const auto& l : Log()) n += l == line;
        return n;
    }

private:
    testing_support::ScopedEnv locale_{"LC_ALL"};
    std::vector<std::unique_ptr<testing_support::HeadlessDriver>> drivers_;
};

}  // namespace zalvora_test
