// The OpenAL mirror heard through OpenAL Soft's wave writer: a source that
// plays is in the file, through the listener volume; one-shots are heard.
// OpenAL Soft reads its configuration and drivers once per process: run
// these cases one per process (as CTest does).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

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

// Points OpenAL Soft at a wave file and plays `play` for about half a second
// of wall time (the writer mixes in real time), then returns the file.
// OpenAL Soft reads its configuration once per process, so the file's
// place is the same for every recording (each device open rewrites it).
template <typename Play>
e2e::Wave Record(float listenerVolume, Play play) {
    static e2e::TempDir dir;
    const std::string conf = dir / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << (dir / "out.wav") << "\n";
    const testing_support::ScopedEnv confEnv("ALSOFT_CONF", conf);
    {
        Engine engine;
        auto mixer = desktop::OpenAlAudio::Open();
        EXPECT_NE(mixer, nullptr);
        if (!mixer) return {};
        engine.GetModule<AudioSystem>().InstallMixer(std::move(mixer));
        AudioListener::SetVolume(listenerVolume);
        play();
        for (int i = 0; i < 30; ++i) {
            engine.Frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }
    return e2e::LoadWave(dir / "out.wav");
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
