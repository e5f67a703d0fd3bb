// The real binary's front end: --tv makes it a TV box (and says so once in
// its log), without it a phone; --demo without --play starts at the splash
// and its bot goes through the menu by input to play one match.
#include <gtest/gtest.h>

#include "e2e/E2eSupport.h"

namespace {

using e2e::RunGame;
using e2e::RunOptions;

TEST(FrontEndBinary, TvFlagMakesATvBoxAndItsAbsenceAPhone) {
    for (bool tv : {false, true}) {
        e2e::TempDir dir;
        RunOptions o;
        o.args = {"--headless", "--data-dir", dir / "data", "--frames", "30"};
        if (tv) o.args.push_back("--tv");
        o.underXvfb = false;
        const auto r = RunGame(o);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::string log = e2e::ReadFile(dir / "data/zalvora.log");
        EXPECT_EQ(e2e::CountOccurrences(log, "############ This is an AndroidTV device"), tv ? 1 : 0) << log;
        EXPECT_EQ(e2e::CountOccurrences(log, "@@@@@@@@@@@@ This is NOT an AndroidTV device"), tv ? 0 : 1) << log;
    }
}

TEST(FrontEndBinary, DemoGoesThroughTheMenuAndPlaysOneMatch) {
    e2e::TempDir dir;
    RunOptions o;
    o.args = {"--headless", "--demo", "--data-dir", dir / "data", "--frames", "40000"};
    o.underXvfb = false;
    const auto r = RunGame(o);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Without --play only the menu's mode button can start the match that ends here.
    EXPECT_NE(r.output.find("goals "), std::string::npos) << r.output;
}

}  // namespace
