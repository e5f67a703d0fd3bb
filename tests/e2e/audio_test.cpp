// The OpenAL mirror heard through OpenAL Soft's loopback device: a source
// that plays is in the mix, through the listener volume; one-shots are
// heard. Each frame of 1/60 s renders 1/60 s of samples, so what is heard
// does not depend on how fast the machine runs. The no-device case sets
// OpenAL Soft's drivers, which it reads once per process: it runs in a
// process of its own (as CTest runs every case).
#include <gtest/gtest.h>

#include <vector>

#include "e2e/E2eSupport.h"
#include "support/ScopedEnv.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/desktop/OpenAlAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace {

using namespace platform;

constexpr int kRate = 48000;

// Plays `play` for half a second of frames and returns what was mixed.
template <typename Play>
e2e::Wave Record(float listenerVolume, Play play) {
    e2e::Wave w;
    Engine engine;
    auto mixer = desktop::OpenAlAudio::OpenLoopback(kRate);
    EXPECT_NE(mixer, nullptr);
    if (!mixer) return w;
    desktop::OpenAlAudio& al = *mixer;
    engine.GetModule<AudioSystem>().InstallMixer(std::move(mixer));
    AudioListener::SetVolume(listenerVolume);
    play();
    for (int i = 0; i < 30; ++i) {
        engine.Frame(1.0 / 60);
        al.Render(kRate / 60, w.samples);
    }
    w.channels = 2;
    w.sampleRate = kRate;
    return w;
}

std::shared_ptr<AudioClip> Beep() { return AudioClip::Create("beep", AudioSynth::Tone(440.f, 0.3f, Waveform::Sine, 0.8f)); }

TEST(OpenAlAudioTest, APlayingSourceIsHeardAtTheListenerVolume) {
    const struct {
        float listener;
        float minPeak, maxPeak;
    } cases[] = {{1.f, 0.2f, 1.01f}, {0.f, 0.f, 0.001f}};
    for (const auto& c : cases) {
        const e2e::Wave w = Record(c.listener, [] {
            auto& o = SceneObject::Create("speaker");
            auto& s = o.AddComponent<AudioSource>();
            s.clip = Beep();
            s.Play();
        });
        ASSERT_TRUE(w.ok()) << "listener " << c.listener;
        EXPECT_GT(w.samples.size(), 1000u);
        EXPECT_GE(w.Peak(), c.minPeak) << "listener " << c.listener;
        EXPECT_LE(w.Peak(), c.maxPeak) << "listener " << c.listener;
    }
}

TEST(OpenAlAudioTest, AOneShotAtAPointIsHeard) {
    const e2e::Wave w = Record(1.f, [] { AudioSource::PlayClipAtPoint(Beep(), {0, 0, 2}); });
    ASSERT_TRUE(w.ok());
    EXPECT_GT(w.Peak(), 0.05f);
}

TEST(OpenAlAudioTest, WithoutADeviceOpenSaysSoAndGivesNothing) {
    const testing_support::ScopedEnv drivers("ALSOFT_DRIVERS", "none-here");
    Engine engine;
    Log::BeginCapture();
    EXPECT_EQ(desktop::OpenAlAudio::Open(), nullptr);
    const auto lines = Log::EndCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "no audio device, the game runs silent");
}

}  // namespace
