/*
 * Checks sound playback without a sound device: sources start and stop voices, and an installed
 * mixer that records events shows what a real one would be told. Tests install the mixer once the
 * driver is up, play sounds, step frames of 1/60 s and compare the recorded starts, stops and
 * volumes with the source's own state. Covered are restarts, pitch, listener volume, one-shot
 * sounds, scene changes, copies and clips whose samples are made later. The last test needs no
 * voices and checks clip conversion and the synth helpers on plain sample vectors.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <future>
#include <limits>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/headless/RecordingMixer.h"
#include "platform/core/Background.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "support/HeadlessDriver.h"

using namespace platform;
using Kind = AudioEvent::Kind;

namespace {

// The low rate of 8000 Hz keeps the sample vectors small; a clip of 0.25 s has 2000 samples.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
    return AudioClip::Create(name, AudioSynth::Tone(440, seconds, Waveform::Sine, 0.5f, 8000), 8000);
}

// One source at a known position, with a clip of 1 s, so at pitch 1 a sound lasts 60 frames. The
// recorder is installed before the source exists and so hears all it does.
struct AudioTest : ::testing::Test {
    testing_support::HeadlessDriver d;
    RecordingMixer* rec = nullptr;
    AudioSource* src = nullptr;
    void SetUp() override {
        rec = &RecordingMixer::Install();
        auto& o = SceneObject::Create("keeper");
        o.transform().SetPosition({1, 2, 3});
        src = &o.AddComponent<AudioSource>();
        src->clip = Clip("defesa", 1.0f);
    }
    // Leaves out listener volume events, so tests can compare the plain order of starts and stops.
    std::vector<Kind> kinds() const {
        std::vector<Kind> k;
        for (const auto& e : rec->events())
            if (e.kind != Kind::ListenerVolume) k.push_back(e.kind);
        return k;
    }
};

TEST_F(AudioTest, PlayOnAPlayingSourceRestartsIt) {
    src->pitch = 1.2f;
    src->volume = 0.7f;
    src->Play();
    d.Step(30);
    ASSERT_TRUE(src->isPlaying());
    src->Play();
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Start, Kind::Stop, Kind::Start}));
    // The restart cuts the first sound off, so its stop must not count as having reached the end.
    EXPECT_FALSE(rec->events()[1].reachedEnd);
    EXPECT_FLOAT_EQ(src->time(), 0.0f);
    const AudioEvent* start = rec->LastStart("defesa");
    ASSERT_NE(start, nullptr);
    EXPECT_FLOAT_EQ(start->pitch, 1.2f);
    EXPECT_FLOAT_EQ(start->volume, 0.7f);
    EXPECT_EQ(start->object, "keeper");
    EXPECT_EQ(start->position, glm::vec3(1, 2, 3));
    // The restarted sound runs its full 1 / 1.2 s from the second Play.
    d.Step(49);
    // 1 / 1.2 s is 50 frames. At 49 the sound still plays and at 51 it is over; counted from the
    // first `Play`, it would have ended long before.
    EXPECT_TRUE(src->isPlaying());
    d.Step(2);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(rec->Starts("defesa"), 2);
    EXPECT_EQ(rec->Stops("defesa"), 2);
    EXPECT_TRUE(rec->events().back().reachedEnd);
}

TEST_F(AudioTest, PitchSetsTheDurationAndLoopsGoOn) {
    struct Case {
        float pitch;
        bool loop;
        // Length divided by pitch, less one frame: 1 s at pitch 2 lasts 30 frames, so 29 still
        // play and the two extra steps pass the end. The looped case runs 600 frames, which is 20
        // rounds.
        int framesPlaying;  // still playing after these frames at 1/60 s
    } cases[] = {{1.0f, false, 59}, {2.0f, false, 29}, {0.5f, false, 119}, {2.0f, true, 600}};
    for (const auto& c : cases) {
        src->pitch = c.pitch;
        src->loop = c.loop;
        src->Play();
        d.Step(c.framesPlaying);
        EXPECT_TRUE(src->isPlaying()) << c.pitch;
        if (!c.loop) {
            d.Step(2);
            EXPECT_FALSE(src->isPlaying()) << c.pitch;
        }
        src->Stop();
        EXPECT_FALSE(src->isPlaying());
    }
}

TEST_F(AudioTest, SoundsGoOnWhileTheGameIsPaused) {
    Time::SetTimeScale(0);
    src->Play();
    // One frame more than the clip's 60. The sound ends although game time stands still, so voices
    // run on unscaled time.
    d.Step(61);
    EXPECT_FALSE(src->isPlaying());
    Time::SetTimeScale(1);
}

TEST_F(AudioTest, ListenerVolumeIsRecorded) {
    struct Case {
        // Values are held within 0 to 1, and NaN becomes 0. Each result differs from the one
        // before it, so every row is a real change of volume.
        float set, expect;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {-1.0f, 0.0f}, {3.0f, 1.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        AudioListener::SetVolume(c.set);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.expect) << c.set;
        ASSERT_EQ(rec->events().back().kind, Kind::ListenerVolume);
        EXPECT_FLOAT_EQ(rec->events().back().listenerVolume, c.expect);
    }
    AudioListener::SetVolume(0);
    src->Play();
    const AudioEvent* start = rec->LastStart("defesa");
    ASSERT_NE(start, nullptr);
    EXPECT_FLOAT_EQ(start->listenerVolume, 0.0f);
    EXPECT_FLOAT_EQ(start->audibleVolume(), 0.0f);
    EXPECT_TRUE(src->isPlaying());  // silent, but it still plays and ends on time
}

TEST_F(AudioTest, ListenerVolumeStartsAtOneInEachEngine) {
    AudioListener::SetVolume(0);
    // The volume is reached through static calls, so without a reset the 0 set here would carry
    // over. The first engine is shut down before the second one is made.
    d.Shutdown();
    testing_support::HeadlessDriver other;
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(AudioTest, OneShotAtAPointGoesAwayWhenDone) {
    AudioSource::PlayClipAtPoint(Clip("tiro", 0.25f), {4, 0, -2}, 0.6f);
    const AudioEvent* start = rec->LastStart("tiro");
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->oneShot);
    EXPECT_EQ(start->position, glm::vec3(4, 0, -2));
    EXPECT_FLOAT_EQ(start->volume, 0.6f);
    EXPECT_NE(SceneObject::Find("One shot audio"), nullptr);
    // 0.25 s is 15 frames; one more leaves room for the object that carries the sound to be
    // removed.
    d.Step(16);
    EXPECT_EQ(SceneObject::Find("One shot audio"), nullptr);
    EXPECT_EQ(rec->Stops("tiro"), 1);
    EXPECT_TRUE(rec->events().back().reachedEnd);
    // Without a clip no carrier object may be left behind, since no sound would ever end and
    // remove it.
    AudioSource::PlayClipAtPoint(nullptr, {0, 0, 0});
    EXPECT_EQ(SceneObject::Find("One shot audio"), nullptr);
}

TEST(AudioScenes, SceneUnloadStopsSceneSoundsAndKeepsKeptOnes) {
    testing_support::HeadlessDriver d;
    auto& rec = RecordingMixer::Install();
    AudioSource* kept = nullptr;
    d.RegisterScene(1, "match", [&] {
        // The scene's set-up runs on each load. The kept object survives the second load, so the
        // guard stops a duplicate from being made.
        if (!kept) {
            auto& ui = SceneObject::Create("sons");
            SceneObject::KeepAlive(ui);
            kept = &ui.AddComponent<AudioSource>();
            kept->clip = Clip("click", 5.0f);
        }
        SceneObject::Create("crowd").AddComponent<AudioSource>().clip = Clip("torcida", 5.0f);
    });
    d.LoadScene(1);
    // All clips last 5 s and hardly any frames run, so the stops counted below come from the scene
    // change and not from a sound ending.
    kept->Play();
    SceneObject::Find("crowd")->GetComponent<AudioSource>()->Play();
    AudioSource::PlayClipAtPoint(Clip("tiro", 5.0f), {0, 0, 0});
    d.LoadScene(1);
    EXPECT_EQ(rec.Stops("torcida"), 1);
    EXPECT_EQ(rec.Stops("tiro"), 1);
    EXPECT_EQ(rec.Stops("click"), 0);
    EXPECT_TRUE(kept->isPlaying());
    EXPECT_EQ(SceneObject::Find("One shot audio"), nullptr);
    d.Step(2);
}

TEST_F(AudioTest, DisableDestroyAndCopies) {
    src->Play();
    // Deactivating stops the voice at once, without waiting for a step.
    src->sceneObject().SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(rec->Stops("defesa"), 1);
    src->Play();  // inactive: refused with a log line
    EXPECT_EQ(rec->Starts("defesa"), 1);
    src->sceneObject().SetActive(true);

    src->Play();
    auto& copy = SceneObject::Instantiate(src->sceneObject());
    AudioSource* copied = copy.GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    // A copy shares the clip but not the running voice: it stays silent until played itself.
    EXPECT_FALSE(copied->isPlaying());
    EXPECT_EQ(copied->clip, src->clip);
    SceneObject::Destroy(src->sceneObject());
    d.Step(1);
    // One stop came from deactivating and one from destroying. A third would mean that activating
    // had started the sound again or that the copy had played.
    EXPECT_EQ(rec->Stops("defesa"), 2);
    EXPECT_TRUE(AudioSystem::Get().voices().empty());

    copied->clip = nullptr;
    copied->Play();
    EXPECT_TRUE(d.LogContains("has no clip to play"));
}

TEST_F(AudioTest, PlayOnAwakeAndParameterChangesReachTheMixer) {
    // Counts changes only, so the test can tell a reported change from a start or a stop.
    struct Watch final : AudioMixer {
        int changes = 0;
        float lastPitch = 0;
        void OnStart(const AudioVoice&, float) override {}
        void OnStop(const AudioVoice&, bool) override {}
        void OnChange(const AudioVoice& v) override {
            ++changes;
            lastPitch = v.pitch;
        }
    };
    // The cast holds because the mixer returned is the `Watch` just handed over. The recorder from
    // `SetUp` is not used in this test.
    auto& w = static_cast<Watch&>(AudioSystem::Get().InstallMixer(std::make_unique<Watch>()));
    auto& o = SceneObject::Create("ambience");
    // Made inactive first, so that the clip and flags can be set before the source wakes;
    // `playOnAwake` acts when the object is activated below.
    o.SetActive(false);
    auto& s = o.AddComponent<AudioSource>();
    s.clip = Clip("mar", 1.0f);
    s.loop = true;
    s.playOnAwake = true;
    EXPECT_FALSE(s.isPlaying());
    o.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
    d.Step(1);
    // A step in which nothing changed must not bother the mixer.
    EXPECT_EQ(w.changes, 0);
    // This is a plain field write, so the change is noticed in the next step and reported once.
    s.pitch = 0.8f;
    d.Step(1);
    EXPECT_EQ(w.changes, 1);
    EXPECT_FLOAT_EQ(w.lastPitch, 0.8f);
}

// A clip made later exists at once; its samples are made once, by whichever
// thread needs them first (the others wait), clamped as any clip's are.
TEST(AudioClipLater, MadeOnceByTheFirstThreadThatNeedsIt) {
    // Atomic because the samples may be made on any of the threads started below.
    std::atomic<int> runs{0};
    auto clip = AudioClip::Later("later", 8000, [&runs] {
        ++runs;
        return std::vector<float>{0.25f, 2.0f, -0.5f};
    });
    EXPECT_FALSE(clip->ready());
    EXPECT_EQ(clip->sampleRate(), 8000);
    EXPECT_EQ(clip->name(), "later");
    // Reading the name, rate and ready state must not set off the making.
    EXPECT_EQ(runs.load(), 0);
    std::vector<std::future<std::size_t>> asks;
    // `std::launch::async` forces real threads. The default policy may run the tasks one after
    // another inside `get()`, and then nothing would compete for the first making.
    for (int i = 0; i < 4; ++i) asks.push_back(std::async(std::launch::async, [&clip] { return clip->sampleCount(); }));
    for (auto& a : asks) EXPECT_EQ(a.get(), 3u);
    EXPECT_EQ(runs.load(), 1);
    EXPECT_TRUE(clip->ready());
    EXPECT_EQ(clip->samples(), (std::vector<float>{0.25f, 1.0f, -0.5f}));
}

// A voice on a clip still being made waits for it: no time passes and the
// mixer hears nothing until the clip is ready; then it starts from its
// beginning and plays its whole length. Stopped while it waits, the mixer
// never hears of it. The clip is asked for by the voice itself, once the
// start-up's gate opens.
TEST_F(AudioTest, AVoiceWaitsForItsClipBeingMadeAndThenPlaysItWhole) {
    struct Case {
        const char* what;
        bool stopWhileWaiting;
    } cases[] = {{"played", false}, {"stopped while waiting", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the events of the pass before, so that each case compares its own starts and
        // stops.
        rec->Clear();
        std::atomic<int> runs{0};
        auto clip = AudioClip::Later("ondas", 8000, [&runs] {
            ++runs;
            return AudioSynth::Tone(220, 0.5f, Waveform::Sine, 0.5f, 8000);
        });
        // The held gate keeps the background making from starting, so the voice is sure to find
        // its clip not ready.
        FirstFrameGate::Hold();
        src->clip = clip;
        src->Play();
        EXPECT_TRUE(src->isPlaying());
        d.Step(5);
        EXPECT_EQ(rec->Starts("ondas"), 0);
        EXPECT_EQ(src->time(), 0.0f);
        EXPECT_EQ(runs.load(), 0) << "made before the gate opened";
        if (c.stopWhileWaiting) src->Stop();
        FirstFrameGate::Open();
        // After this returns the samples exist and the lambda has run, so the count can be read
        // without a race. It must be 1: waiting for the clip may not make it a second time.
        clip->Make();  // waits for the background making
        EXPECT_EQ(runs.load(), 1);
        d.Step(1);
        if (c.stopWhileWaiting) {
            // The clip is ready by now, but the stopped voice must neither start late nor send a
            // stop for a sound that was never heard.
            EXPECT_EQ(kinds(), std::vector<Kind>{});
            EXPECT_FALSE(src->isPlaying());
            continue;
        }
        ASSERT_EQ(kinds(), std::vector<Kind>{Kind::Start});
        EXPECT_TRUE(src->isPlaying());
        // Had the 5 waiting frames counted, the voice would be at 0.083 + 0.45 = 0.53 s and past
        // its 0.5 s. Counted from the real start it still plays here, and the next 0.1 s takes it
        // over the end.
        d.StepSeconds(0.45);
        EXPECT_TRUE(src->isPlaying()) << "its length counts from the start the mixer heard";
        d.StepSeconds(0.1);
        EXPECT_FALSE(src->isPlaying());
        EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Start, Kind::Stop}));
    }
}

TEST(AudioClipAndSynth, ClipsAndHelpers) {
    // Sample rate and bad samples.
    testing_support::HeadlessDriver d;
    auto bad = AudioClip::Create("bad", {0.5f, 2.0f, std::numeric_limits<float>::infinity(), -3.0f}, 0);
    // A rate of 0 falls back to 44100. Samples beyond the range are cut to 1 or -1, and an
    // infinite one becomes 0 rather than full volume.
    EXPECT_EQ(bad->sampleRate(), 44100);
    EXPECT_EQ(bad->samples(), (std::vector<float>{0.5f, 1.0f, 0.0f, -1.0f}));
    EXPECT_TRUE(d.LogContains("audio clip 'bad' has sample rate 0"));
    auto fromInt = AudioClip::FromInt16("i", {0, 16384, -32768, 32767}, 100);
    // Four samples at 100 Hz last 0.04 s.
    EXPECT_FLOAT_EQ(fromInt->length(), 0.04f);
    EXPECT_EQ(fromInt->ToInt16(), (std::vector<std::int16_t>{0, 16384, -32768, 32767}));  // exact round trip
    EXPECT_NE(bad->id(), fromInt->id());

    // A 100 Hz tone for 1 s crosses zero upward 100 times.
    auto tone = AudioSynth::Tone(100, 1.0f, Waveform::Sine, 1.0f, 8000);
    ASSERT_EQ(tone.size(), 8000u);
    int up = 0;
    for (std::size_t i = 1; i < tone.size(); ++i) up += tone[i - 1] < 0 && tone[i] >= 0;
    // The loop starts at the second sample, so a crossing right at the start is not seen; hence
    // the tolerance of 1.
    EXPECT_NEAR(up, 100, 1);
    for (Waveform w : {Waveform::Square, Waveform::Triangle, Waveform::Saw})
        for (float s : AudioSynth::Tone(330, 0.1f, w, 0.5f)) ASSERT_LE(std::abs(s), 0.5f + 1e-6f);

    // Envelope: starts and ends silent, peaks after the attack.
    auto env = AudioSynth::Tone(0.001f, 1.0f, Waveform::Square, 1.0f, 1000);  // constant 1
    // At 1000 Hz an index is a time in milliseconds: the peak of 1 is due at 0.1 s, index 100, and
    // by index 500 the level has settled at the 0.5 given here.
    AudioSynth::Envelope(env, 0.1f, 0.2f, 0.5f, 0.3f, 1000);
    EXPECT_FLOAT_EQ(env.front(), 0.0f);
    EXPECT_NEAR(env[100], 1.0f, 1e-3);
    EXPECT_NEAR(env[500], 0.5f, 1e-3);
    EXPECT_NEAR(env.back(), 0.0f, 1e-3);

    // Noise is repeatable by seed; mixing grows the target.
    EXPECT_EQ(AudioSynth::Noise(0.01f, 1, 7), AudioSynth::Noise(0.01f, 1, 7));
    EXPECT_NE(AudioSynth::Noise(0.01f, 1, 7), AudioSynth::Noise(0.01f, 1, 8));
    std::vector<float> dst(10, 0.1f);
    // The offset of 0.005 s is 5 samples at 1000 Hz, so the target grows from 10 to 5 + 10 = 15.
    // The gain of 2 turns 0.5 into 1: index 4 keeps 0.1, index 5 holds 0.1 + 1 = 1.1 and index 14,
    // past the old end, holds 1 alone.
    AudioSynth::MixInto(dst, std::vector<float>(10, 0.5f), 0.005f, 2.0f, 1000);
    ASSERT_EQ(dst.size(), 15u);
    EXPECT_FLOAT_EQ(dst[4], 0.1f);
    EXPECT_FLOAT_EQ(dst[5], 1.1f);
    EXPECT_FLOAT_EQ(dst[14], 1.0f);
    // Mixing may go beyond 1, as the 1.1 shows; cutting to the range is a step of its own.
    AudioSynth::Clip(dst);
    EXPECT_FLOAT_EQ(dst[5], 1.0f);
    // A low-pass filter tames a high tone more than a low one.
    auto hi = AudioSynth::Tone(3000, 0.2f);
    auto lo = AudioSynth::Tone(100, 0.2f);
    AudioSynth::LowPass(hi, 300);
    AudioSynth::LowPass(lo, 300);
    // Looks at the second half only, so the filter's settling at the start does not count. One
    // tone lies ten times above the 300 Hz limit, the other at a third of it.
    auto peak = [](const std::vector<float>& s) {
        float m = 0;
        for (std::size_t i = s.size() / 2; i < s.size(); ++i) m = std::max(m, std::abs(s[i]));
        return m;
    };
    EXPECT_LT(peak(hi), 0.2f);
    EXPECT_GT(peak(lo), 0.8f);
}

}  // namespace
