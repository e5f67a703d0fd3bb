// The start-up's gate: work posted while it is held waits for its opening,
// from whichever thread it was posted; with the gate open it runs at once.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Background.h"

namespace {

using platform::FirstFrameGate;

TEST(FirstFrameGate, HeldWorkWaitsForTheOpeningThenRunsOnceAndLaterWorkRunsAtOnce) {
    std::mutex m;
    std::vector<int> ran;
    auto post = [&](int n) {
        FirstFrameGate::Post([&, n] {
            std::lock_guard lock(m);
            ran.push_back(n);
        });
    };
    FirstFrameGate::Hold();
    EXPECT_TRUE(FirstFrameGate::held());
    post(1);
    std::thread other([&] { post(2); });
    other.join();
    EXPECT_TRUE(ran.empty());
    FirstFrameGate::Open();
    EXPECT_FALSE(FirstFrameGate::held());
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    FirstFrameGate::Open();  // a second opening runs nothing again
    EXPECT_EQ(ran.size(), 2u);
    post(3);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

}  // namespace
