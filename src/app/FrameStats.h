#pragma once
// The figures of --stats: start-up to the first presented frame, the median
// and 99th-percentile work time of a frame (pacing sleep left out), the
// process's CPU time per frame over all its threads (a software
// rasterizer's included) and peak memory, for the benchmarks. Frame times go into a fixed histogram rather than a list, so
// a run of any length takes the same memory; the median it gives is within
// 0.05% of the exact one.
#include <cstdint>
#include <string>
#include <vector>

namespace app {

class FrameStats {
public:
    // Buckets grow by 1/1024 from 1 µs to 100 s; times outside go to the end buckets.
    static constexpr double kMinMs = 1e-3;
    static constexpr double kMaxMs = 1e5;

    void SetFirstFrameMs(double ms) { firstFrameMs_ = ms; }
    void AddFrameMs(double ms);

    // CPU time of the whole process over the frames after the first.
    void SetCpuMs(double ms) { cpuMs_ = ms; }

    std::uint64_t frames() const { return frames_; }
    // The time of the frame at place frames / 2 in sorted order (0 without frames).
    double MedianMs() const { return QuantileMs(0.5); }
    // The time of the frame at place floor(frames * q) in sorted order, q in
    // [0, 1) (0 without frames).
    double QuantileMs(double q) const;

    // Writes the figures, one "name value" a line; false (and one log
    // line) when the file cannot be written.
    bool Write(const std::string& path) const;

private:
    static constexpr std::size_t kBuckets = 18872;  // ln(1e8) / ln(1 + 1/1024), rounded up
    static std::size_t Bucket(double ms);
    static double Middle(std::size_t bucket);

    double firstFrameMs_ = 0;
    double cpuMs_ = 0;
    std::uint64_t frames_ = 0;
    std::vector<std::uint64_t> counts_ = std::vector<std::uint64_t>(kBuckets);  // sized once
};

// Peak resident memory of this process in KiB (0 where unknown).
long PeakRssKib();
// CPU time used so far by every thread of this process, in ms.
double ProcessCpuMs();

}  // namespace app
