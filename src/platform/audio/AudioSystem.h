#pragma once
// AudioSystem: the engine module that owns the playing voices and the
// listener volume, and forwards every change to the installed AudioMixer.
//
// Playback time advances with the unscaled frame time (sounds go on while
// the game is paused at time scale 0), multiplied by the voice's pitch, so a
// non-looping voice ends after clip length ÷ pitch seconds.
//
// A voice whose clip is still being made (AudioClip::Later) waits for it:
// its time stands at 0 and the mixer hears of it only once the clip is
// ready, from the first AfterLateUpdate after that. The clip is asked for
// at once (AudioClip::Prepare), so it comes without anyone else asking.
#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"

namespace platform {

class AudioSource;

class AudioSystem final : public EngineModule {
public:
    // The running engine's audio system.
    static AudioSystem& Get();

    int order() const override { return module_order::kAudio; }
    void AfterLateUpdate(float delta) override;

    // Replaces the mixer (none: silence, and a silent stand-in is returned).
    // The new mixer gets the listener volume, then a start of every voice
    // already playing.
    AudioMixer& InstallMixer(std::unique_ptr<AudioMixer> mixer);
    AudioMixer* mixer() const { return mixer_.get(); }

    float listenerVolume() const { return listenerVolume_; }
    // Clamped to [0, 1]; not a number counts as 0.
    void SetListenerVolume(float volume);

    // What plays now, for a backend that mirrors state each frame.
    const std::vector<AudioVoice>& voices() const { return voices_; }
    const AudioVoice* FindVoice(std::uint64_t id) const;

    // Used by AudioSource.
    std::uint64_t Start(AudioSource& source);
    void Stop(std::uint64_t voiceId);

private:
    struct Owner {
        std::uint64_t id;
        Ref<AudioSource> source;
        bool heard = true;  // the mixer was told of its start (false: its clip is being made)
    };
    static bool ClipReady(const AudioVoice& v) { return !v.clip || v.clip->ready(); }
    void Finish(std::size_t index, bool reachedEnd);

    std::unique_ptr<AudioMixer> mixer_;
    float listenerVolume_ = 1.0f;
    std::vector<AudioVoice> voices_;
    std::vector<Owner> owners_;  // parallel to voices_
};

}  // namespace platform
