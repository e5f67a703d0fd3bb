// The binary's --demo plays on through the game over: after the last kick
// the bot saves its result as "Demo" through the name field and the save
// button, the leaderboard opens, and the run ends there (its last picture).
// Drawn on SDL's offscreen driver, unpaced (every frame 1/15 s of game
// time, as the overlay's picture tests step) and at a pinned render scale:
// the same run on any machine and load.
#include <gtest/gtest.h>

#include <string>

#include "e2e/E2eSupport.h"
#include "platform/store/KeyValueStore.h"

namespace {

TEST(DemoTest, PlaysThroughTheGameOverToTheLeaderboard) {
    e2e::TempDir dir;
    e2e::RunOptions o;
    // A small window and 15 frames a second of game time: every frame is
    // drawn (about 800 of them), at some 25 ms of a core each in a Debug
    // build with the sanitizers.
    o.args = {"--data-dir", dir / "data", "--demo", "--unpaced=15", "--window", "640x400", "--render-scale", "1",
              "--no-aa",
              // A bound well past the demo's own end.
              "--frames", "5000", "--screenshot", dir / "end.png"};
    o.underXvfb = false;
    o.env["ALSOFT_DRIVERS"] = "null";
    const auto r = e2e::RunGame(o);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("goals "), std::string::npos) << r.output;

    platform::KeyValueStore store;
    ASSERT_TRUE(store.Open(dir / "data/store.db"));
    const std::string placares = store.GetString("placares");
    EXPECT_NE(placares.find("\"nj\":\"Demo\""), std::string::npos) << placares;

    // The last picture is the leaderboard: its yellow title in the top half.
    const e2e::Image img = e2e::LoadPng(dir / "end.png");
    ASSERT_TRUE(img.ok()) << r.output;
    int yellow = 0;
    for (int y = 0; y < img.height / 3; ++y)
        for (int x = img.width / 4; x < img.width * 3 / 4; ++x) {
            const auto* p = img.At(x, y);
            if (p[0] > 220 && p[1] > 170 && p[1] < 230 && p[2] < 90) ++yellow;
        }
    EXPECT_GT(yellow, 300) << "no leaderboard title in the last picture";
}

}  // namespace
