#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/Log.h"

namespace platform {
namespace {
std::atomic<std::uint64_t> g_nextClipId{1};
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate), id_(g_nextClipId++) {
    if (sampleRate_ <= 0) {
        Log::Write("audio clip '" + name_ + "' has sample rate " + std::to_string(sampleRate_) + ", using 44100");
        sampleRate_ = 44100;
    }
    for (float& s : samples_) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int sampleRate) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, const std::vector<std::int16_t>& samples,
                                                int sampleRate) {
    std::vector<float> f(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) f[i] = static_cast<float>(samples[i]) / 32768.0f;
    return Create(std::move(name), std::move(f), sampleRate);
}

std::vector<std::int16_t> AudioClip::ToInt16() const {
    std::vector<std::int16_t> out(samples_.size());
    for (std::size_t i = 0; i < samples_.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples_[i] * 32768.0f, -32768.0f, 32767.0f)));
    return out;
}

}  // namespace platform
