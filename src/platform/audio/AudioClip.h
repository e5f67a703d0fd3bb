#pragma once
// AudioClip: a mono sound in memory (PCM as floats in [-1, 1]). Clips are
// shared (std::shared_ptr) and never change once made, so an audio backend
// may upload each one once, keyed by id().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
public:
    // A bad sample rate (<= 0) is logged and replaced by 44100; samples
    // that are not finite become 0 and the rest are clamped to [-1, 1].
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = 44100);
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int sampleRate = 44100);
    static std::shared_ptr<AudioClip> FromInt16(std::string name, const std::vector<std::int16_t>& samples,
                                                int sampleRate = 44100);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return 1; }
    std::size_t sampleCount() const { return samples_.size(); }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }
    const std::vector<float>& samples() const { return samples_; }
    std::vector<std::int16_t> ToInt16() const;
    // Unique within the process; never reused.
    std::uint64_t id() const { return id_; }

private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
    std::uint64_t id_;
};

}  // namespace platform
