#pragma once
// The audio backend's side: the AudioSystem tells a mixer when a voice
// starts, changes and stops, and what the listener volume is. A backend
// (OpenAL on the desktop, the recorder in tests) implements it; without
// one the engine is silent but sources still play and end on time.
//
// Every call comes from the main thread, at the point of the frame where the
// change happens (Play/Stop: at once; parameter changes, natural ends and
// positions: at step 9b, after every LateUpdate).
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"

namespace platform {

// One sound being played: by an AudioSource, or a one-shot at a point.
struct AudioVoice {
    std::uint64_t id = 0;  // unique within the process
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;        // the source's volume, 0 to 1 (the listener volume is separate)
    float pitch = 1.0f;         // playback rate; 2 plays twice as fast and an octave higher
    bool loop = false;
    float spatialBlend = 0.0f;  // 0: heard flat (interface sounds), 1: placed at position
    glm::vec3 position{0.0f};   // world position of the source's object
    double time = 0.0;          // seconds into the clip
    bool oneShot = false;       // a temporary source made by PlayClipAtPoint
    std::string objectName;     // the source's scene object, for diagnostics
};

class AudioMixer {
public:
    virtual ~AudioMixer() = default;
    // A voice starts from its beginning (listenerVolume: the global volume now).
    virtual void OnStart(const AudioVoice& voice, float listenerVolume) = 0;
    // A voice stops: reachedEnd when a non-looping clip played to its end,
    // false when it was stopped (Stop, a restart by Play, disable, destroy).
    virtual void OnStop(const AudioVoice& voice, bool reachedEnd) = 0;
    // Volume, pitch, loop, spatial blend or position of a playing voice changed.
    virtual void OnChange(const AudioVoice& voice) { (void)voice; }
    virtual void OnListenerVolume(float volume) { (void)volume; }
};

}  // namespace platform
