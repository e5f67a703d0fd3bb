#pragma once
// The OpenAL Soft mirror of the engine's voices: an AudioMixer that gives
// each playing voice an OpenAL source with its clip, pitch, gain, loop and
// position, and sets the listener gain to the listener volume. Clips are
// uploaded once (by clip id) and dropped when no clip holder is left.
//
// Voices with a spatial blend of at least 0.5 are placed in the world and
// heard from the listener pose (the main camera, set by SetListenerPose);
// the others play flat, as interface sounds.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioMixer.h"
#include "platform/core/EngineModule.h"

namespace platform::desktop {

class OpenAlAudio : public AudioMixer {
public:
    // Opens the default device. None (one log line): null, run silent.
    static std::unique_ptr<OpenAlAudio> Open();
    // A device that mixes only when asked (OpenAL Soft's loopback device,
    // ALC_SOFT_loopback): interleaved stereo float at `sampleRate`, pulled
    // with Render. What it mixes depends on the frames asked for alone,
    // never on a real-time clock. Null (one log line) without the extension.
    static std::unique_ptr<OpenAlAudio> OpenLoopback(int sampleRate);
    // Loopback devices only: mixes the next `frames` sample frames and
    // appends them to `out` (two floats a frame).
    void Render(int frames, std::vector<float>& out);
    // Sets OpenAL Soft's own log level (the environment): call on the main
    // thread before opening on another one, as setenv is not thread-safe.
    static void QuietOpenAlLog();
    ~OpenAlAudio() override;

    void OnStart(const AudioVoice& voice, float listenerVolume) override;
    void OnStop(const AudioVoice& voice, bool reachedEnd) override;
    void OnChange(const AudioVoice& voice) override;
    void OnListenerVolume(float volume) override;

    // forward and up in world space (left-handed, +z forward).
    void SetListenerPose(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);
    std::size_t sourceCount() const;
    std::size_t bufferCount() const;

private:
    OpenAlAudio();
    // A context with the game's voice counts on an opened device; false
    // (nothing made current) when OpenAL refuses it.
    bool CreateContext(const int* extraAttributes);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Puts the OpenAL listener where the main camera is, after every LateUpdate.
class OpenAlListener : public EngineModule {
public:
    int order() const override { return module_order::kAudioListener; }
    void AfterLateUpdate(float delta) override;
};

}  // namespace platform::desktop
