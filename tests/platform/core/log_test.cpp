// The log's file gets what a start-up wrote before the data folder was
// known, and only that file; debug lines only when asked for.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "support/TempFolder.h"

namespace {

using platform::Log;

// A file that cannot be opened reads as no lines, just like an empty one, so the tests assert the
// result of SetFile before they read.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The log is reached through static calls, so its state outlasts a test. Resetting it on both
// sides keeps one test's file, debug switch and early lines out of the next.
class LogFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.ok());
        Log::Reset();
        Log::SetStderr(false);
    }
    void TearDown() override { Log::Reset(); }
    testing_support::TempFolder dir_;
};

TEST_F(LogFile, TheFirstFileGetsTheLastLinesWrittenBeforeItAndALaterOneNone) {
    // Six lines more than the log keeps: "early 0" to "early 5" drop out and "early 6" becomes the
    // first line of the file.
    const std::size_t before = Log::kEarlyLines + 6;
    for (std::size_t i = 0; i < before; ++i) Log::Write("early " + std::to_string(i));
    ASSERT_TRUE(Log::SetFile((dir_.path() / "first.log").string()));
    Log::Write("after");
    Log::SetFile("");
    Log::Write("between");
    ASSERT_TRUE(Log::SetFile((dir_.path() / "second.log").string()));
    Log::SetFile("");

    const auto first = Lines(dir_.path() / "first.log");
    // The kept early lines plus "after". "between" belongs in neither file, since only the first
    // file set receives earlier lines.
    ASSERT_EQ(first.size(), Log::kEarlyLines + 1);
    EXPECT_EQ(first.front(), "early 6");  // the oldest ones gave way
    EXPECT_EQ(first[Log::kEarlyLines - 1], "early " + std::to_string(before - 1));
    EXPECT_EQ(first.back(), "after");
    EXPECT_TRUE(Lines(dir_.path() / "second.log").empty());
}

TEST_F(LogFile, DebugLinesAreWrittenOnlyWhileTurnedOn) {
    Log::BeginCapture();
    Log::Debug("hidden");
    Log::SetDebug(true);
    Log::Debug("shown");
    Log::SetDebug(false);
    Log::Debug("hidden again");
    EXPECT_EQ(Log::EndCapture(), std::vector<std::string>{"shown"});
}

}  // namespace
