#pragma once
// AudioSource: plays an AudioClip from its scene object's position.
//
// Fields may be changed at any time; a playing voice follows them at the end
// of the frame. Play() always starts the clip from its beginning (a sound
// still playing on this source restarts rather than layering). Disabling the
// component, deactivating or destroying its object stops it.
#include <memory>

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform {

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  // 0 to 1
    float pitch = 1.0f;   // playback rate, > 0
    bool loop = false;
    bool playOnAwake = false;  // play when enabled
    float spatialBlend = 0.0f; // 0: flat, 1: placed at the object's position

    AudioSource() = default;
    // A copy (template instantiation) has the fields, not the playing voice.
    AudioSource(const AudioSource& other);

    // Starts the clip from the start (restarting it if it plays). Without a
    // clip, logs a line and does nothing.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip, 0 when not playing.
    float time() const;

    // Plays a clip once at a world position through a temporary object
    // ("One shot audio") that is destroyed when the clip ends. Placed in
    // space (spatial blend 1). Does nothing without a clip.
    static void PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, const glm::vec3& position,
                                float volume = 1.0f);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    std::uint64_t voice_ = 0;
    bool destroyWhenDone_ = false;
};

}  // namespace platform
