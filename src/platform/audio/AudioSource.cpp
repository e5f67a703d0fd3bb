/*
 * Turns a component's fields into a voice in the AudioSystem and keeps only that voice's id. Play
 * hands the source to AudioSystem::Start, which sets voice_; the queries look the id up again on
 * each call, and the system zeroes it when the voice ends.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace platform {

// voice_ and destroyWhenDone_ keep their defaults, so a copy can neither stop the original's voice
// nor destroy its own object.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip(o.clip),
      volume(o.volume),
      pitch(o.pitch),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      spatialBlend(o.spatialBlend) {}

void AudioSource::Play() {
    if (!clip) {
        Log::Write("audio source on '" + sceneObject().name() + "' has no clip to play");
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Write("audio source on '" + sceneObject().name() + "' is disabled and cannot play");
        return;
    }
    AudioSystem::Get().Start(*this);
}

void AudioSource::Stop() {
    if (!voice_) return;
    // With no current engine there is no voice to end, and only the id is cleared.
    if (Engine* e = Engine::Current())
        if (auto* sys = e->FindModule<AudioSystem>()) sys->Stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    if (!voice_) return false;
    auto* sys = Engine::Get().FindModule<AudioSystem>();
    return sys && sys->FindVoice(voice_);
}

float AudioSource::time() const {
    if (!voice_) return 0;
    auto* sys = Engine::Get().FindModule<AudioSystem>();
    const AudioVoice* v = sys ? sys->FindVoice(voice_) : nullptr;
    return v ? static_cast<float>(v->time) : 0.0f;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, const glm::vec3& position, float volume) {
    if (!clip) {
        Log::Write("one-shot audio without a clip was not played");
        return;
    }
    SceneObject& o = SceneObject::Create("One shot audio");
    o.transform().SetPosition(position);
    auto& s = o.AddComponent<AudioSource>();
    s.clip = std::move(clip);
    s.volume = volume;
    s.spatialBlend = 1.0f;
    // Set before Play, since Start copies it into the voice's oneShot.
    s.destroyWhenDone_ = true;
    s.Play();
}

}  // namespace platform
