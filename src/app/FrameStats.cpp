#include "app/FrameStats.h"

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
    const auto b = static_cast<std::size_t>(std::log(ms / kMinMs) / kGrowth);
    return b < kBuckets ? b : kBuckets - 1;
}

// The geometric middle of a bucket: within half a step of any time in it.
double FrameStats::Middle(std::size_t bucket) { return kMinMs * std::exp((static_cast<double>(bucket) + 0.5) * kGrowth); }

void FrameStats::AddFrameMs(double ms) {
    ++counts_[Bucket(ms)];
    ++frames_;
}

double FrameStats::MedianMs() const {
    if (frames_ == 0) return 0;
    const std::uint64_t place = frames_ / 2;
    std::uint64_t seen = 0;
    for (std::size_t b = 0; b < kBuckets; ++b) {
        seen += counts_[b];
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
        << "frames " << frames_ << "\n"
        << "peak_rss_kib " << PeakRssKib() << "\n";
    return static_cast<bool>(out);
}

long PeakRssKib() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

}  // namespace app
