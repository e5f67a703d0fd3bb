#include "content/MatchSounds.h"

#include "platform/audio/AudioSynth.h"

namespace content {
namespace {
using platform::AudioSynth;
using platform::Waveform;
using Samples = AudioSynth::Samples;

std::shared_ptr<const platform::AudioClip> Make(const char* name, Samples s) {
    AudioSynth::Clip(s);
    return platform::AudioClip::Create(name, std::move(s));
}

Samples Thump(float freq, float seconds, float noise) {
    Samples s = AudioSynth::Sweep(freq, freq * 0.5f, seconds, Waveform::Sine, 0.9f);
    Samples n = AudioSynth::Noise(seconds, noise, 7);
    AudioSynth::LowPass(n, 1800);
    AudioSynth::MixInto(s, n);
    AudioSynth::Envelope(s, 0.002f, seconds * 0.3f, 0.3f, seconds * 0.6f);
    return s;
}

Samples Notes(std::initializer_list<float> freqs, float each, Waveform w, float amp) {
    Samples out;
    for (float f : freqs) {
        Samples n = AudioSynth::Tone(f, each, w, amp);
        AudioSynth::Envelope(n, 0.01f, each * 0.2f, 0.6f, each * 0.4f);
        out = AudioSynth::Concat(out, n);
    }
    return out;
}

MatchSounds Build() {
    MatchSounds m;
    m.chute = Make("chute", Thump(140, 0.18f, 0.5f));
    m.areia = Make("areia", [] {
        Samples s = AudioSynth::Noise(0.25f, 0.6f, 3);
        AudioSynth::LowPass(s, 900);
        AudioSynth::Envelope(s, 0.005f, 0.08f, 0.3f, 0.15f);
        return s;
    }());
    m.colisao = Make("colisao", Thump(220, 0.15f, 0.7f));
    m.defesa = Make("defesa", Thump(180, 0.22f, 0.8f));
    m.abertura = Make("abertura", Notes({523.3f, 659.3f, 784.0f}, 0.12f, Waveform::Triangle, 0.5f));
    m.gameOver = Make("gameover", Notes({392.0f, 329.6f, 261.6f}, 0.25f, Waveform::Triangle, 0.5f));
    m.trilha = Make("trilha", [] {
        // A calm two-bar loop under the match.
        Samples s = Notes({261.6f, 329.6f, 392.0f, 329.6f, 293.7f, 349.2f, 440.0f, 349.2f}, 0.4f, Waveform::Sine,
                          0.18f);
        return s;
    }());
    m.clique = Make("clique", [] {
        Samples s = AudioSynth::Tone(1200, 0.04f, Waveform::Square, 0.3f);
        AudioSynth::Envelope(s, 0.001f, 0.02f, 0.2f, 0.015f);
        return s;
    }());
    m.checkbox = Make("checkbox", Notes({880.0f, 1320.0f}, 0.04f, Waveform::Square, 0.25f));
    m.gol = Make("gol", [] {
        Samples cheer = AudioSynth::Noise(1.4f, 0.45f, 11);
        AudioSynth::LowPass(cheer, 2500);
        AudioSynth::Envelope(cheer, 0.15f, 0.4f, 0.7f, 0.6f);
        AudioSynth::MixInto(cheer, Notes({523.3f, 659.3f, 784.0f, 1046.5f}, 0.15f, Waveform::Triangle, 0.5f));
        return cheer;
    }());
    m.errou = Make("errou", [] {
        Samples s = AudioSynth::Sweep(330, 180, 0.5f, Waveform::Triangle, 0.5f);
        AudioSynth::Envelope(s, 0.01f, 0.1f, 0.6f, 0.3f);
        return s;
    }());
    m.pausar = Make("pausar", Notes({660.0f, 440.0f}, 0.08f, Waveform::Sine, 0.4f));
    m.retomar = Make("retomar", Notes({440.0f, 660.0f}, 0.08f, Waveform::Sine, 0.4f));
    return m;
}
}  // namespace

const MatchSounds& Sounds() {
    static const MatchSounds sounds = Build();
    return sounds;
}

}  // namespace content
