// The --stats figures: the median from a fixed histogram, and the file.
#include "app/FrameStats.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace {

using app::FrameStats;

// The element at place floor(n * q) of the sorted list of every frame time.
double Exact(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Needs q below 1, or the place would be past the end. Two values at 0.5 give place 1, the
    // upper one.
    return v[static_cast<std::size_t>(static_cast<double>(v.size()) * q)];
}

TEST(FrameStats, MedianAndP99WithinAFractionOfTheExactOnes) {
    struct Case {
        const char* what;
        std::vector<double> ms;
    };
    std::vector<double> spread;
    // Values from 0.2 to just under 16.85 in jumbled order, so the result cannot lean on the order
    // of arrival.
    for (int i = 0; i < 10001; ++i) spread.push_back(0.2 + 0.37 * std::fmod(i * 7.31, 45.0));
    const Case cases[] = {
        {"none", {}},
        {"one", {16.6}},
        {"two: the upper", {1.0, 3.0}},
        {"odd count", {5.0, 1.0, 9.0}},
        {"a spread of ten thousand", spread},
        {"a stall among quick frames", {0.5, 0.5, 0.5, 2000.0, 0.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FrameStats s;
        for (double ms : c.ms) s.AddFrameMs(ms);
        EXPECT_EQ(c.ms.size(), s.frames());
        for (double q : {0.5, 0.99}) {
            const double exact = Exact(c.ms, q);
            // The tolerance is relative: 16.6 allows 0.0083. For the empty case it is zero, so the
            // quantile must be exactly 0.
            EXPECT_NEAR(exact, s.QuantileMs(q), exact * 0.0005) << q;
        }
        EXPECT_EQ(s.QuantileMs(0.5), s.MedianMs());
    }
}

TEST(FrameStats, TimesOutsideTheRangeAreCountedAtItsEnds) {
    FrameStats low, high;
    // NaN fails every ordered comparison, yet it must be counted like the others and not lift the
    // median off the low end.
    for (double ms : {0.0, -1.0, 1e-9, std::nan("")}) low.AddFrameMs(ms);
    EXPECT_EQ(4u, low.frames());
    EXPECT_LE(low.MedianMs(), FrameStats::kMinMs * 1.001);
    for (int i = 0; i < 3; ++i) high.AddFrameMs(1e9);
    EXPECT_NEAR(FrameStats::kMaxMs, high.MedianMs(), FrameStats::kMaxMs * 0.001);
}

TEST(FrameStats, WritesTheSixFigures) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zalvora-stats-XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here tmpl names the new folder.
    ASSERT_NE(nullptr, mkdtemp(tmpl.data()));
    const std::string file = tmpl + "/stats.txt";
    FrameStats s;
    s.SetFirstFrameMs(812.5);
    // A long run (nothing grows) with one slow frame in a hundred.
    for (int i = 0; i < 4'000'000; ++i) s.AddFrameMs(i % 100 == 0 ? 30.0 : (i % 2 ? 4.0 : 2.0));
    // 2e7 over 4e6 frames is the 5.0 expected below.
    s.SetCpuMs(2e7);
    ASSERT_TRUE(s.Write(file));
    std::map<std::string, double> figures;
    std::ifstream in(file);
    std::string name;
    double value = 0;
    while (in >> name >> value) figures[name] = value;
    // Counted before the lookups, since operator[] adds a missing name with the value 0.
    EXPECT_EQ(6u, figures.size());
    EXPECT_EQ(812.5, figures["first_frame_ms"]);
    EXPECT_NEAR(4.0, figures["frame_ms_median"], 0.002);
    EXPECT_NEAR(30.0, figures["frame_ms_p99"], 0.015);
    EXPECT_EQ(5.0, figures["cpu_ms_per_frame"]);
    EXPECT_EQ(4e6, figures["frames"]);
    EXPECT_GT(figures["peak_rss_kib"], 0);
    platform::Log::SetStderr(false);
    platform::Log::BeginCapture();
    // The parent folder does not exist, so Write must return false and log exactly this one
    // message.
    EXPECT_FALSE(s.Write(tmpl + "/no such folder/stats.txt"));
    EXPECT_EQ(std::vector<std::string>{"stats file '" + tmpl + "/no such folder/stats.txt' cannot be written"},
              platform::Log::Captured());
    platform::Log::Reset();
    std::filesystem::remove_all(tmpl);
}

}  // namespace
