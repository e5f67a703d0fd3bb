// The headless driver that every scenario test stands on.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "support/HeadlessDriver.h"

using testing_support::DriverOptions;
using testing_support::HeadlessDriver;

TEST(HeadlessDriver, RunUntilStopsWhenThePredicateHoldsAndFailsTheTestAfterTheLimit) {
    HeadlessDriver d;
    const auto start = platform::Time::frameCount();
    // The limit is 10 but the predicate holds after 5 frames; the count checked next shows that no
    // further frame was run.
    EXPECT_TRUE(d.RunUntil([&] { return platform::Time::frameCount() >= start + 5; }, 10));
    EXPECT_EQ(start + 5, platform::Time::frameCount());
    // The macro catches the failure RunUntil reports and looks for this text in it, so the
    // expected failure does not fail this test.
    EXPECT_NONFATAL_FAILURE(d.RunUntil([] { return false; }, 3, HeadlessDriver::kDefaultDelta, "the impossible"),
                            "the impossible did not happen within 3 frames");
    const double t = platform::Time::time();
    d.StepSeconds(0.5);
    EXPECT_NEAR(t + 0.5, platform::Time::time(), 1e-5);
}

TEST(HeadlessDriver, FreshDataFolderRemovedAfterwardsReusedOneKept) {
    // Kept outside the block so that the path can still be checked once both drivers are gone.
    std::string dir;
    {
        HeadlessDriver d;
        dir = d.dataDir();
        EXPECT_TRUE(std::filesystem::is_directory(dir));
        platform::Log::Write("a line");
        EXPECT_TRUE(d.LogContains("a line"));
        d.ClearLog();
        EXPECT_TRUE(d.LogLines().empty());
        // Only one engine may be alive at a time, so the first driver shuts down before the second
        // is made on the same folder.
        d.Shutdown();
        EXPECT_TRUE(std::filesystem::exists(dir + "/store.db"));
        EXPECT_TRUE(std::filesystem::exists(dir + "/zalvora.log"));
        HeadlessDriver again(DriverOptions{true, dir});
        EXPECT_EQ(dir, again.dataDir());
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
}
