/*
 * Files frame times in a histogram of geometric buckets and reads quantiles back from it.
 * AddFrameMs picks a bucket by the logarithm of the time; QuantileMs walks the counts and turns
 * the bucket it stops in back into a time. Write joins these figures to the values given by the
 * setters and to the peak memory at that moment.
 */
#include "app/FrameStats.h"

#include <time.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/core/Log.h"

namespace app {

namespace {
const double kGrowth = std::log1p(1.0 / 1024.0);
}

std::size_t FrameStats::Bucket(double ms) {
    if (!(ms > kMinMs)) return 0;  // also a time that is not a number
    if (ms >= kMaxMs) return kBuckets - 1;
    // Equal ratios become equal steps: 2 ms gives ln(2000) / kGrowth = 7787.1, so bucket 7787,
    // which Middle reads back as about 2.0007 ms.
    const auto b = static_cast<std::size_t>(std::log(ms / kMinMs) / kGrowth);
    return b < kBuckets ? b : kBuckets - 1;
}

// The geometric middle of a bucket: within half a step of any time in it.
double FrameStats::Middle(std::size_t bucket) { return kMinMs * std::exp((static_cast<double>(bucket) + 0.5) * kGrowth); }

// Both counts must rise together, or the walk in QuantileMs could miss its place.
void FrameStats::AddFrameMs(double ms) {
    ++counts_[Bucket(ms)];
    ++frames_;
}

double FrameStats::QuantileMs(double q) const {
    if (frames_ == 0) return 0;
    const double clamped = q > 0 ? (q < 1 ? q : 1) : 0;  // also not a number
    std::uint64_t place = static_cast<std::uint64_t>(static_cast<double>(frames_) * clamped);
    // A q of 1 gives place == frames_, one past the last frame.
    if (place >= frames_) place = frames_ - 1;
    std::uint64_t seen = 0;
    for (std::size_t b = 0; b < kBuckets; ++b) {
        seen += counts_[b];
        // Places count from 0: with 5 frames and q = 0.5 the place is 2, so the walk stops once
        // seen reaches 3.
        if (seen > place) return Middle(b);
    }
    return Middle(kBuckets - 1);
}

bool FrameStats::Write(const std::string& path) const {
    std::ofstream out(path);
    if (!out) {
        platform::Log::Write("stats file '" + path + "' cannot be written");
        return false;
    }
    out << "first_frame_ms " << firstFrameMs_ << "\n"
        << "frame_ms_median " << MedianMs() << "\n"
        << "frame_ms_p99 " << QuantileMs(0.99) << "\n"
        << "cpu_ms_per_frame " << (frames_ ? cpuMs_ / static_cast<double>(frames_) : 0.0) << "\n"
        << "frames " << frames_ << "\n"
        << "peak_rss_kib " << PeakRssKib() << "\n";
    return static_cast<bool>(out);
}

long PeakRssKib() {
    std::ifstream f("/proc/self/status");
    std::string line;
    // The 6 skips the label; atol then passes over the blanks and stops at the unit.
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

}  // namespace app

namespace app {

double ProcessCpuMs() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0;
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace app
