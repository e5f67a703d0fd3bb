#pragma once
// AudioClip: a mono sound in memory (PCM as floats in [-1, 1]). Clips are
// shared (std::shared_ptr) and never change once made, so an audio backend
// may upload each one once, keyed by id().
//
// A clip may also be made later (Later): it exists at once with its name,
// rate and id, and its samples are computed when first needed, or in the
// background once asked for (Prepare). Until then ready() is false; every
// accessor of the samples makes them first, on the calling thread or by
// waiting for the thread already making them.
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    using Maker = std::function<std::vector<float>()>;
    // A bad sample rate (<= 0) is logged and replaced by 44100; samples
    // that are not finite become 0 and the rest are clamped to [-1, 1].
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = 44100);
    // Waits for a background making of this clip to end.
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int sampleRate = 44100);
    static std::shared_ptr<AudioClip> FromInt16(std::string name, const std::vector<std::int16_t>& samples,
                                                int sampleRate = 44100);
    // A clip whose samples `make` computes when they are first needed.
    static std::shared_ptr<AudioClip> Later(std::string name, int sampleRate, Maker make);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return 1; }
    std::size_t sampleCount() const { return samples().size(); }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(sampleCount()) / static_cast<float>(sampleRate_); }
    const std::vector<float>& samples() const;
    std::vector<std::int16_t> ToInt16() const;
    // Unique within the process; never reused.
    std::uint64_t id() const { return id_; }

    // True once the samples exist (never waits).
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // Makes the samples now on this thread, or waits for the thread making them.
    void Make() const;
    // Asks for the samples to be made on a background thread, once the
    // first frame is shown (FirstFrameGate); does nothing once asked or made.
    void Prepare() const;

private:
    struct LaterTag {};
    AudioClip(LaterTag, std::string name, int sampleRate, Maker make);
    void Adopt(std::vector<float> samples) const;

    std::string name_;
    mutable std::vector<float> samples_;
    int sampleRate_;
    std::uint64_t id_;
    mutable Maker maker_;
    mutable std::once_flag made_;
    mutable std::atomic<bool> ready_{false};
    mutable std::atomic<bool> asked_{false};
    mutable std::mutex makingMutex_;
    mutable std::future<void> making_;  // the background making, once started
};

}  // namespace platform
