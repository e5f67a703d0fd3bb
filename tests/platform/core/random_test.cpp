// The uniform draws: the same numbers for a seed whatever the C++ library or
// CPU (pinned below, so a build that draws differently fails here), inside
// their bounds at the extremes of the ranges, and unbiased where a plain
// modulo would not be.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Random.h"

using namespace platform;

TEST(UniformDraws, ASeedGivesTheSameNumbersEverywhere) {
    std::mt19937 g(2024);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) ints.push_back(UniformInt(g, -10, 10));
    EXPECT_EQ((std::vector<int>{2, 5, 4, 5, -7, 2}), ints);

    g.seed(2024);
    std::vector<std::uint32_t> below;
    for (int i = 0; i < 4; ++i) below.push_back(UniformBelow(g, 1000000007u));
    EXPECT_EQ((std::vector<std::uint32_t>{588014519u, 757153395u, 699108747u, 738747274u}), below);

    g.seed(2024);
    std::vector<float> open;
    for (int i = 0; i < 4; ++i) open.push_back(UniformFloat(g, -1.0f, 3.0f));
    EXPECT_EQ((std::vector<float>{1.35205793f, 2.02861333f, 1.79643488f, 1.95498896f}), open);

    g.seed(2024);
    std::vector<float> closed;
    for (int i = 0; i < 4; ++i) closed.push_back(UniformFloatClosed(g, 0.5f, 0.75f));
    EXPECT_EQ((std::vector<float>{0.647003651f, 0.689288378f, 0.67477721f, 0.68468684f}), closed);
}

TEST(UniformDraws, IntegersStayInsideEveryRange) {
    struct Case {
        int lo, hi;
    };
    const Case cases[] = {
        {0, 0}, {-3, -3}, {0, 1}, {-1, 1}, {INT_MIN, INT_MIN + 1}, {INT_MAX - 1, INT_MAX}, {INT_MIN, INT_MAX}, {-5, 1 << 30},
    };
    std::mt19937 g(7);
    for (const Case& c : cases) {
        bool sawLo = false, sawHi = false;
        for (int i = 0; i < 2000; ++i) {
            const int v = UniformInt(g, c.lo, c.hi);
            ASSERT_GE(v, c.lo) << c.lo << ".." << c.hi;
            ASSERT_LE(v, c.hi) << c.lo << ".." << c.hi;
            sawLo |= v == c.lo;
            sawHi |= v == c.hi;
        }
        if (static_cast<long long>(c.hi) - c.lo < 4) {
            EXPECT_TRUE(sawLo && sawHi) << "both ends of " << c.lo << ".." << c.hi;
        }
    }
    EXPECT_EQ(9, UniformInt(g, 9, 2));  // an empty range gives its low end
    EXPECT_EQ(0u, UniformBelow(g, 0));
    EXPECT_EQ(0u, UniformBelow(g, 1));
}

TEST(UniformDraws, RealsStayInsideEveryRange) {
    struct Case {
        float a, b;
    };
    const Case cases[] = {
        {0.0f, 1.0f}, {-720.0f, 720.0f}, {1e-3f, 2e-3f}, {1e6f, 1e6f + 0.5f}, {1.0f, std::nextafter(1.0f, 2.0f)},
    };
    std::mt19937 g(11);
    for (const Case& c : cases) {
        for (int i = 0; i < 5000; ++i) {
            const float open = UniformFloat(g, c.a, c.b);
            ASSERT_GE(open, c.a) << c.a << ".." << c.b;
            ASSERT_LT(open, c.b) << c.a << ".." << c.b;
            const float closed = UniformFloatClosed(g, c.a, c.b);
            ASSERT_GE(closed, c.a) << c.a << ".." << c.b;
            ASSERT_LE(closed, c.b) << c.a << ".." << c.b;
        }
    }
    EXPECT_EQ(2.5f, UniformFloat(g, 2.5f, 2.5f));
    EXPECT_EQ(2.5f, UniformFloatClosed(g, 2.5f, -1.0f));
}

TEST(UniformDraws, NoResultIsFavoured) {
    std::mt19937 g(3);
    // n = 3 * 2^30: a plain modulo of 32 random bits would give the lowest
    // 2^30 results half the time instead of a third.
    const std::uint32_t n = 3u << 30;
    int low = 0;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) low += UniformBelow(g, n) < (1u << 30);
    EXPECT_NEAR(1.0 / 3.0, static_cast<double>(low) / draws, 0.015);

    // Six faces, 60000 throws: each within 5% of 10000 (about six standard deviations).
    int faces[6] = {};
    for (int i = 0; i < 60000; ++i) ++faces[UniformInt(g, 1, 6) - 1];
    for (int f : faces) EXPECT_NEAR(10000, f, 500);
}

// Pinned, a float draw is its range's middle and takes nothing from the
// generator, so that the draws after unpinning are the seed's own.
TEST(RandomPinned, GivesTheMiddleAndLeavesTheSequenceAsItWas) {
    Random::Seed(9);
    const float first = Random::Range(-1.0f, 1.0f);
    Random::Seed(9);
    Random::SetPinnedToMiddle(true);
    EXPECT_EQ(0.0f, Random::Range(-0.05f, 0.05f));
    EXPECT_EQ(0.5f, Random::Range(0.0f, 1.0f));
    EXPECT_EQ(2.0f, Random::Range(3.0f, 1.0f));
    Random::SetPinnedToMiddle(false);
    EXPECT_FALSE(Random::pinnedToMiddle());
    EXPECT_EQ(first, Random::Range(-1.0f, 1.0f));
}
