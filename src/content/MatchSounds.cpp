#include "content/MatchSounds.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <mutex>
#include <vector>

#include "platform/audio/AudioSynth.h"
#include "platform/core/Background.h"
#include "platform/core/Log.h"

namespace content {
namespace {
using platform::AudioSynth;
using platform::Waveform;
using Samples = AudioSynth::Samples;

// The longer sounds, whose content lies well below 5 kHz (noise through
// low-pass filters, low tones), are kept at half the rate: half the memory
// here and in the sound library's copy, nothing audible lost.
enum class Rate { Full, Half };

Samples Finish(Samples s, Rate rate) {
    AudioSynth::Clip(s);
    if (rate == Rate::Full) return s;
    // Each pair of samples averaged: a low-pass with its zero at the new
    // Nyquist frequency, then every other sample.
    Samples half(s.size() / 2);
    for (std::size_t i = 0; i < half.size(); ++i) half[i] = 0.5f * (s[2 * i] + s[2 * i + 1]);
    return half;
}

// A clip made when first needed (or by the background making below).
template <class F>
std::shared_ptr<const platform::AudioClip> Later(const char* name, F make, Rate rate = Rate::Full) {
    return platform::AudioClip::Later(name, rate == Rate::Full ? AudioSynth::kRate : AudioSynth::kRate / 2,
                                      [make, rate] { return Finish(make(), rate); });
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

// A filtered noise burst with a quick attack, the base of most beach sounds.
Samples Burst(float seconds, float amplitude, float cutoff, std::uint32_t seed, float attack = 0.003f) {
    Samples s = AudioSynth::Noise(seconds, amplitude, seed);
    AudioSynth::LowPass(s, cutoff);
    AudioSynth::Envelope(s, attack, seconds * 0.25f, 0.35f, seconds * 0.7f);
    return s;
}

// Waves: slow swells of low noise, each rising and falling; the loop's two
// ends are silent troughs so it joins without a click.
Samples Waves() {
    constexpr float kLength = 8.0f;
    Samples out = AudioSynth::Silence(kLength);
    const float starts[] = {0.2f, 3.9f};
    for (int i = 0; i < 2; ++i) {
        Samples swell = AudioSynth::Noise(3.8f, 0.5f, 21 + static_cast<std::uint32_t>(i));
        AudioSynth::LowPass(swell, 500);
        AudioSynth::LowPass(swell, 700);
        AudioSynth::Envelope(swell, 1.4f, 0.6f, 0.6f, 1.6f);
        AudioSynth::MixInto(out, swell, starts[i]);
        Samples hiss = AudioSynth::Noise(1.6f, 0.12f, 31 + static_cast<std::uint32_t>(i));
        AudioSynth::LowPass(hiss, 3000);
        AudioSynth::Envelope(hiss, 0.2f, 0.4f, 0.5f, 0.9f);
        AudioSynth::MixInto(out, hiss, starts[i] + 1.6f);
    }
    out.resize(static_cast<std::size_t>(kLength * AudioSynth::kRate));
    AudioSynth::Normalize(out, 0.6f);
    return out;
}

// The longer sounds, made beside the others.
void BuildLongSounds(MatchSounds& m) {
    // The cannon: a deep boom and a rumbling tail.
    m.tiroCanhao = Later("tiroCanhao", [] {
        Samples s = AudioSynth::Sweep(110, 35, 0.9f, Waveform::Sine, 1.0f);
        AudioSynth::Envelope(s, 0.002f, 0.15f, 0.4f, 0.7f);
        AudioSynth::MixInto(s, Burst(1.2f, 0.9f, 700, 51));
        AudioSynth::Normalize(s, 0.95f);
        return s;
    }, Rate::Half);
    // The ship going down: a falling creak over bubbling water.
    m.afundar = Later("afundar", [] {
        Samples s = AudioSynth::Sweep(180, 70, 2.5f, Waveform::Saw, 0.18f);
        AudioSynth::LowPass(s, 600);
        AudioSynth::Envelope(s, 0.2f, 0.5f, 0.6f, 1.5f);
        AudioSynth::MixInto(s, Burst(2.8f, 0.5f, 900, 61, 0.3f));
        for (int i = 0; i < 9; ++i) {
            Samples bubble = AudioSynth::Sweep(300 + 40.0f * static_cast<float>(i % 4), 700, 0.07f, Waveform::Sine, 0.3f);
            AudioSynth::Envelope(bubble, 0.005f, 0.02f, 0.5f, 0.04f);
            AudioSynth::MixInto(s, bubble, 0.4f + 0.27f * static_cast<float>(i));
        }
        return s;
    }, Rate::Half);
    m.trilha = Later("trilha", [] {
        // A calm two-bar loop under the match.
        Samples s = Notes({261.6f, 329.6f, 392.0f, 329.6f, 293.7f, 349.2f, 440.0f, 349.2f}, 0.4f, Waveform::Sine,
                          0.18f);
        return s;
    }, Rate::Half);
    m.gol = Later("gol", [] {
        Samples cheer = AudioSynth::Noise(1.4f, 0.45f, 11);
        AudioSynth::LowPass(cheer, 2500);
        AudioSynth::Envelope(cheer, 0.15f, 0.4f, 0.7f, 0.6f);
        AudioSynth::MixInto(cheer, Notes({523.3f, 659.3f, 784.0f, 1046.5f}, 0.15f, Waveform::Triangle, 0.5f));
        return cheer;
    }, Rate::Half);
}

void BuildShortSounds(MatchSounds& m) {
    // The frame rings: a short metallic tone over the thud.
    m.trave = Later("trave", [] {
        Samples s = Thump(260, 0.12f, 0.4f);
        for (float f : {1180.0f, 1730.0f}) {
            Samples ring = AudioSynth::Tone(f, 0.6f, Waveform::Sine, 0.25f);
            AudioSynth::Envelope(ring, 0.001f, 0.05f, 0.4f, 0.5f);
            AudioSynth::MixInto(s, ring);
        }
        return s;
    }, Rate::Half);
    // The net: a soft swish.
    m.rede = Later("rede", [] {
        Samples s = AudioSynth::Noise(0.35f, 0.5f, 41);
        AudioSynth::LowPass(s, 2500);
        AudioSynth::Envelope(s, 0.03f, 0.1f, 0.4f, 0.2f);
        return s;
    }, Rate::Half);
    // A coconut shaken loose: leaves rustle.
    m.cocoCai = Later("cocoCai", [] { return Burst(0.45f, 0.45f, 4000, 71, 0.02f); }, Rate::Half);
    // And cracking open: a sharp knock with a split.
    m.cocoQuebra = Later("cocoQuebra", [] {
        Samples s = Thump(420, 0.1f, 0.9f);
        AudioSynth::MixInto(s, Burst(0.12f, 0.6f, 5000, 81), 0.015f);
        return s;
    }, Rate::Half);
    m.chute = Later("chute", [] { return Thump(140, 0.18f, 0.5f); });
    m.areia = Later("areia", [] {
        Samples s = AudioSynth::Noise(0.25f, 0.6f, 3);
        AudioSynth::LowPass(s, 900);
        AudioSynth::Envelope(s, 0.005f, 0.08f, 0.3f, 0.15f);
        return s;
    });
    m.colisao = Later("colisao", [] { return Thump(220, 0.15f, 0.7f); });
    // The save: the slap of the gloves, brighter than any thud.
    m.defesa = Later("defesa", [] {
        Samples s = Thump(160, 0.16f, 0.3f);
        Samples slap = AudioSynth::Noise(0.07f, 0.9f, 13);
        AudioSynth::LowPass(slap, 7000);
        AudioSynth::Envelope(slap, 0.001f, 0.02f, 0.3f, 0.045f);
        AudioSynth::MixInto(s, slap);
        return s;
    });
    m.abertura = Later("abertura", [] { return Notes({523.3f, 659.3f, 784.0f}, 0.12f, Waveform::Triangle, 0.5f); });
    m.gameOver = Later("gameover", [] { return Notes({392.0f, 329.6f, 261.6f}, 0.25f, Waveform::Triangle, 0.5f); }, Rate::Half);
    m.clique = Later("clique", [] {
        Samples s = AudioSynth::Tone(1200, 0.04f, Waveform::Square, 0.3f);
        AudioSynth::Envelope(s, 0.001f, 0.02f, 0.2f, 0.015f);
        return s;
    });
    m.checkbox = Later("checkbox", [] { return Notes({880.0f, 1320.0f}, 0.04f, Waveform::Square, 0.25f); });
    m.errou = Later("errou", [] {
        Samples s = AudioSynth::Sweep(330, 180, 0.5f, Waveform::Triangle, 0.5f);
        AudioSynth::Envelope(s, 0.01f, 0.1f, 0.6f, 0.3f);
        return s;
    }, Rate::Half);
    m.pausar = Later("pausar", [] { return Notes({660.0f, 440.0f}, 0.08f, Waveform::Sine, 0.4f); });
    m.retomar = Later("retomar", [] { return Notes({440.0f, 660.0f}, 0.08f, Waveform::Sine, 0.4f); });
}

// The set exists at once; each sound is made from its own inputs alone.
struct State {
    MatchSounds sounds;
    // Three threads make them side by side, the waves' long loop alone.
    std::vector<std::vector<const platform::AudioClip*>> groups;
    std::once_flag asked;
    std::mutex mutex;
    std::vector<std::future<void>> making;
    std::atomic<std::size_t> groupsMade{0};
    State() {
        MatchSounds& m = sounds;
        m.ondas = Later("ondas", [] { return Waves(); }, Rate::Half);
        BuildLongSounds(m);
        BuildShortSounds(m);
        // What a match plays first comes first in its group.
        groups = {{m.ondas.get()},
                  {m.trilha.get(), m.gol.get(), m.tiroCanhao.get(), m.afundar.get()},
                  {m.abertura.get(), m.clique.get(), m.chute.get(), m.areia.get(), m.colisao.get(), m.defesa.get(),
                   m.errou.get(), m.trave.get(), m.rede.get(), m.checkbox.get(), m.pausar.get(), m.retomar.get(),
                   m.gameOver.get(), m.cocoCai.get(), m.cocoQuebra.get()}};
    }
    ~State() {
        // The threads make clips of this set: they end before it goes.
        std::lock_guard lock(mutex);
        for (auto& f : making) f.wait();
    }
};

State& TheState() {
    static State state;
    return state;
}
}  // namespace

void PrepareSounds() {
    State& st = TheState();
    std::call_once(st.asked, [&st] {
        platform::FirstFrameGate::Post([&st] {
            std::lock_guard lock(st.mutex);
            const auto start = std::chrono::steady_clock::now();
            for (const auto& group : st.groups) {
                auto making = platform::StartInBackground("the sounds", [&st, &group, start] {
                    for (const platform::AudioClip* clip : group) clip->Make();
                    if (++st.groupsMade == st.groups.size() && platform::Log::debug()) {
                        char line[96];
                        std::snprintf(line, sizeof line, "start-up: sounds made %.1f ms after the first frame",
                                      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                                start).count());
                        platform::Log::Debug(line);
                    }
                });
                // Without a thread each clip is made when first played instead.
                if (!platform::RunsOnlyWhenWaited(making))
                    st.making.push_back(std::move(making));
            }
        });
    });
}

void MakeSounds() {
    for (const auto& group : TheState().groups)
        for (const platform::AudioClip* clip : group) clip->Make();
}

const MatchSounds& Sounds() { return TheState().sounds; }

}  // namespace content
