/*
 * Generates mono sample buffers and shapes them into game sounds. The generators return new
 * buffers sized by Count; the other functions reshape or combine existing ones. Nothing is kept
 * between calls, not even the sample rate, so each step on one buffer needs the same rate. Mixing
 * does not limit the sum, which may leave [-1, 1] until Clip or Normalize is applied.
 */
#include "platform/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Random.h"

namespace platform {
namespace {
// Rounds to the nearest sample: 0.08 s at 44100 Hz gives 3528. The negated test also turns NaN
// into 0 samples.
std::size_t Count(float seconds, int rate) {
    if (!(seconds > 0) || rate <= 0) return 0;
    return static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * rate));
}

float Wave(Waveform w, double phase) {  // phase in cycles, [0, 1)
    switch (w) {
        case Waveform::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
        case Waveform::Square: return phase < 0.5 ? 1.0f : -1.0f;
        // Rises from -1 at phase 0 to 1 at 0.5, then falls: phase 0.75 gives 0.
        case Waveform::Triangle: return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        case Waveform::Saw: return static_cast<float>(2.0 * phase - 1.0);
    }
    return 0;
}
}  // namespace

AudioSynth::Samples AudioSynth::Silence(float seconds, int rate) { return Samples(Count(seconds, rate), 0.0f); }

AudioSynth::Samples AudioSynth::Tone(float frequency, float seconds, Waveform wave, float amplitude, int rate) {
    return Sweep(frequency, frequency, seconds, wave, amplitude, rate);
}

AudioSynth::Samples AudioSynth::Sweep(float f0, float f1, float seconds, Waveform wave, float amplitude, int rate) {
    Samples out(Count(seconds, rate));
    if (out.empty()) return out;
    // Zero or negative frequencies are raised to a tiny positive one, as the ratio divides by f0
    // and pow needs a positive base.
    f0 = std::max(f0, 1e-3f);
    f1 = std::max(f1, 1e-3f);
    const double ratio = static_cast<double>(f1) / f0;
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = amplitude * Wave(wave, phase);
        const double u = static_cast<double>(i) / static_cast<double>(out.size());
        // Summing the phase step by step keeps the wave continuous while the frequency glides.
        // Halfway from 100 to 400 Hz the step is 200 / rate, since 4^0.5 = 2.
        phase += f0 * std::pow(ratio, u) / rate;
        phase -= std::floor(phase);
    }
    return out;
}

AudioSynth::Samples AudioSynth::Noise(float seconds, float amplitude, std::uint32_t seed, int rate) {
    Samples out(Count(seconds, rate));
    std::mt19937 gen(seed);
    for (float& s : out) s = amplitude * UniformFloat(gen, -1.0f, 1.0f);
    return out;
}

void AudioSynth::Envelope(Samples& s, float attack, float decay, float sustainLevel, float release, int rate) {
    const std::size_t n = s.size();
    // Attack takes its samples first, then decay, then release, each cut to what is left, so they
    // never overlap. Asking for 60, 60 and 20 of 100 samples gives 60, 40 and 0.
    const std::size_t a = std::min(Count(attack, rate), n);
    const std::size_t d = std::min(Count(decay, rate), n - a);
    const std::size_t r = std::min(Count(release, rate), n - a - d);
    const std::size_t releaseStart = n - r;
    for (std::size_t i = 0; i < n; ++i) {
        float g;
        if (i < a) g = static_cast<float>(i) / static_cast<float>(a);
        else if (i < a + d) g = 1.0f + (sustainLevel - 1.0f) * static_cast<float>(i - a) / static_cast<float>(d);
        else g = sustainLevel;
        // The + 1 brings the last sample to 0: with r = 4 the factors are 0.75, 0.5, 0.25 and 0.
        if (i >= releaseStart && r > 0) g *= 1.0f - static_cast<float>(i - releaseStart + 1) / static_cast<float>(r);
        s[i] *= g;
    }
}

void AudioSynth::LowPass(Samples& s, float cutoffHz, int rate) {
    if (s.empty() || rate <= 0 || !(cutoffHz > 0)) return;
    const float rc = 1.0f / (2.0f * std::numbers::pi_v<float> * cutoffHz);
    const float dt = 1.0f / static_cast<float>(rate);
    // The share of the gap to the input that y closes per sample: about 0.114 for 900 Hz at 44100.
    const float alpha = dt / (rc + dt);
    float y = 0;
    for (float& x : s) {
        y += alpha * (x - y);
        x = y;
    }
}

void AudioSynth::Gain(Samples& s, float gain) {
    for (float& x : s) x *= gain;
}

void AudioSynth::Normalize(Samples& s, float peak) {
    float m = 0;
    for (float x : s) m = std::max(m, std::abs(x));
    if (m > 0) Gain(s, peak / m);
}

void AudioSynth::MixInto(Samples& dst, const Samples& src, float offsetSeconds, float gain, int rate) {
    // A negative offset counts as 0 here, so src then starts at dst's first sample.
    const std::size_t off = Count(offsetSeconds, rate);
    if (dst.size() < off + src.size()) dst.resize(off + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[off + i] += src[i] * gain;
}

AudioSynth::Samples AudioSynth::Concat(const Samples& a, const Samples& b) {
    Samples out(a);
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

void AudioSynth::Clip(Samples& s) {
    for (float& x : s) x = std::clamp(x, -1.0f, 1.0f);
}

}  // namespace platform
