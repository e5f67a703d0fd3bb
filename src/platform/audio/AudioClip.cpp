/*
 * Holds sound samples that are either handed over at construction or computed once by a maker.
 * Both ways run Adopt under made_, so the samples are set a single time and other threads wait for
 * it. Prepare moves that work to a background task, while samples() does it on the calling thread
 * if it gets there first.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Background.h"
#include "platform/core/Log.h"

namespace platform {
namespace {
std::atomic<std::uint64_t> g_nextClipId{1};

int CheckedRate(const std::string& name, int rate) {
    if (rate > 0) return rate;
    Log::Write("audio clip '" + name + "' has sample rate " + std::to_string(rate) + ", using 44100");
    return 44100;
}
}  // namespace

// The rate check reads name_, since the parameter has been moved from by then; this needs name_
// declared before sampleRate_.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), sampleRate_(CheckedRate(name_, sampleRate)), id_(g_nextClipId++) {
    // Using up made_ here turns a later Make into a no-op instead of replacing the samples with an
    // empty set.
    std::call_once(made_, [&] { Adopt(std::move(samples)); });
}

AudioClip::AudioClip(LaterTag, std::string name, int sampleRate, Maker make)
    : name_(std::move(name)), sampleRate_(CheckedRate(name_, sampleRate)), id_(g_nextClipId++),
      maker_(std::move(make)) {}

AudioClip::~AudioClip() {
    // The background task works on this object: it ends first.
    std::lock_guard lock(makingMutex_);
    if (making_.valid()) making_.wait();
}

void AudioClip::Adopt(std::vector<float> samples) const {
    // Clamping alone would let a NaN through, hence the separate test.
    for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    samples_ = std::move(samples);
    // Stored after samples_ is complete: a thread that sees true in ready() may then read the
    // samples without a lock.
    ready_.store(true, std::memory_order_release);
}

void AudioClip::Make() const {
    std::call_once(made_, [this] {
        Maker make = std::move(maker_);
        Adopt(make ? make() : std::vector<float>());
    });
}

void AudioClip::Prepare() const {
    // The exchange lets a single caller through, however many threads ask at once.
    if (ready() || asked_.exchange(true)) return;
    // Held weakly while it waits for the gate: a clip dropped meanwhile is
    // not made at all. A clip not owned by a shared_ptr is made here.
    std::weak_ptr<const AudioClip> weak = weak_from_this();
    if (weak.expired()) {
        Make();
        return;
    }
    FirstFrameGate::Post([weak] {
        auto clip = weak.lock();
        if (!clip || clip->ready()) return;
        // The task gets a bare pointer: if it owned the clip and were the last owner, the
        // destructor would run on the task's own thread and wait for itself.
        const AudioClip* raw = clip.get();
        auto making = StartInBackground("an audio clip", [raw] { raw->Make(); });
        // No thread to be had: a voice waiting for it would wait for ever.
        if (RunsOnlyWhenWaited(making)) {
            clip->Make();
            return;
        }
        // The lock is released before clip is, so if clip is the last owner its destructor can
        // take the mutex.
        std::lock_guard lock(clip->makingMutex_);
        clip->making_ = std::move(making);
    });
}

const std::vector<float>& AudioClip::samples() const {
    if (!ready()) Make();
    return samples_;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int sampleRate) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::Later(std::string name, int sampleRate, Maker make) {
    // The constructor is private, out of reach of make_shared.
    return std::shared_ptr<AudioClip>(new AudioClip(LaterTag{}, std::move(name), sampleRate, std::move(make)));
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, const std::vector<std::int16_t>& samples,
                                                int sampleRate) {
    std::vector<float> f(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) f[i] = static_cast<float>(samples[i]) / 32768.0f;
    return Create(std::move(name), std::move(f), sampleRate);
}

std::vector<std::int16_t> AudioClip::ToInt16() const {
    const std::vector<float>& in = samples();
    std::vector<std::int16_t> out(in.size());
    // A sample of 1.0 scales to 32768, one above the 16-bit range, and is clamped to 32767; -1.0
    // gives exactly -32768.
    for (std::size_t i = 0; i < in.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(in[i] * 32768.0f, -32768.0f, 32767.0f)));
    return out;
}

}  // namespace platform
