#pragma once
// Small synthesis helpers for a game's own sounds: tones, sweeps, noise
// bursts, envelopes and mixing, on mono float samples at a sample rate.
//
//   auto thud = AudioSynth::Noise(0.08f, 0.8f);
//   AudioSynth::LowPass(thud, 900.0f);
//   AudioSynth::Envelope(thud, 0.002f, 0.07f, 0.0f, 0.0f);
//   auto clip = AudioClip::Create("thud", thud);
#include <cstdint>
#include <vector>

namespace platform {

enum class Waveform { Sine, Square, Triangle, Saw };

class AudioSynth {
public:
    using Samples = std::vector<float>;
    static constexpr int kRate = 44100;

    static Samples Silence(float seconds, int rate = kRate);
    static Samples Tone(float frequency, float seconds, Waveform wave = Waveform::Sine, float amplitude = 1.0f,
                        int rate = kRate);
    // A tone whose frequency glides exponentially from f0 to f1.
    static Samples Sweep(float f0, float f1, float seconds, Waveform wave = Waveform::Sine, float amplitude = 1.0f,
                         int rate = kRate);
    // White noise; the same seed gives the same burst.
    static Samples Noise(float seconds, float amplitude = 1.0f, std::uint32_t seed = 1, int rate = kRate);

    // In place. Attack, decay and release in seconds; the sustain level
    // holds between decay and release. Release ends at the last sample.
    static void Envelope(Samples& s, float attack, float decay, float sustainLevel, float release, int rate = kRate);
    // One-pole low-pass filter.
    static void LowPass(Samples& s, float cutoffHz, int rate = kRate);
    static void Gain(Samples& s, float gain);
    // Scales so that the loudest sample has this magnitude (silence stays silent).
    static void Normalize(Samples& s, float peak = 1.0f);
    // Adds src × gain into dst starting at offset seconds; dst grows as needed.
    static void MixInto(Samples& dst, const Samples& src, float offsetSeconds = 0.0f, float gain = 1.0f,
                        int rate = kRate);
    static Samples Concat(const Samples& a, const Samples& b);
    // Clamps to [-1, 1] (after mixing).
    static void Clip(Samples& s);
};

}  // namespace platform
