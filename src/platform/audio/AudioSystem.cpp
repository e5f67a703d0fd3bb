/*
 * Keeps the list of current voices, advances their playback time once a frame and reports starts,
 * changes and ends to the mixer. voices_ and owners_ gain an entry together in Start and lose it
 * together in Finish, so one index means the same sound in both. The owner's Ref leads from a
 * voice to its source, whose voice_ holds the id in return. The heard flag holds back the mixer's
 * start until the clip is ready, and a voice never heard gets no OnStop either.
 */
#include "platform/audio/AudioSystem.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace platform {
namespace {
// Begins at 1 because 0 in AudioSource::voice_ means no voice.
std::uint64_t g_nextVoice = 1;
}

AudioSystem& AudioSystem::Get() { return Engine::Get().GetModule<AudioSystem>(); }

namespace {
struct SilentMixer final : AudioMixer {
    void OnStart(const AudioVoice&, float) override {}
    void OnStop(const AudioVoice&, bool) override {}
};
}  // namespace

AudioMixer& AudioSystem::InstallMixer(std::unique_ptr<AudioMixer> mixer) {
    mixer_ = std::move(mixer);
    if (!mixer_) {
        // mixer_ stays null, so the other methods skip their mixer calls; this object only gives
        // the caller a valid reference.
        static SilentMixer silent;
        return silent;
    }
    mixer_->OnListenerVolume(listenerVolume_);
    // Voices still waiting for their clip are left out, as AfterLateUpdate starts them on
    // whichever mixer is installed by then.
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (owners_[i].heard) mixer_->OnStart(voices_[i], listenerVolume_);
    return *mixer_;
}

void AudioSystem::SetListenerVolume(float volume) {
    if (!(volume >= 0.0f)) volume = 0.0f;  // also NaN
    if (volume > 1.0f) volume = 1.0f;
    listenerVolume_ = volume;
    if (mixer_) mixer_->OnListenerVolume(volume);
}

const AudioVoice* AudioSystem::FindVoice(std::uint64_t id) const {
    for (const auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

std::uint64_t AudioSystem::Start(AudioSource& source) {
    // Ending the old voice first keeps a source to one voice, and the mixer hears the stop before
    // the new start.
    if (source.voice_) Stop(source.voice_);
    AudioVoice v;
    v.id = g_nextVoice++;
    v.clip = source.clip;
    v.volume = source.volume;
    v.pitch = source.pitch;
    v.loop = source.loop;
    v.spatialBlend = source.spatialBlend;
    v.position = source.transform().position();
    v.oneShot = source.destroyWhenDone_;
    v.objectName = source.sceneObject().name();
    const bool ready = ClipReady(v);
    if (!ready) v.clip->Prepare();
    voices_.push_back(v);
    owners_.push_back({v.id, Ref<AudioSource>(source), ready});
    source.voice_ = v.id;
    if (ready && mixer_) mixer_->OnStart(voices_.back(), listenerVolume_);
    return v.id;
}

void AudioSystem::Stop(std::uint64_t voiceId) {
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].id == voiceId) {
            Finish(i, false);
            return;
        }
}

void AudioSystem::Finish(std::size_t index, bool reachedEnd) {
    // Moved out before the erase, because OnStop still needs the voice once its slot is gone.
    const AudioVoice v = std::move(voices_[index]);
    AudioSource* src = owners_[index].source.Get();
    const bool heard = owners_[index].heard;
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
    owners_.erase(owners_.begin() + static_cast<std::ptrdiff_t>(index));
    if (src && src->voice_ == v.id) src->voice_ = 0;
    if (heard && mixer_) mixer_->OnStop(v, reachedEnd);
    if (src && src->destroyWhenDone_ && !src->sceneObject().destroyRequested()) SceneObject::Destroy(src->sceneObject());
}

void AudioSystem::AfterLateUpdate(float) {
    // Sounds keep time with the wall clock, not the game's time scale.
    const double dt = Engine::Get().time().unscaledDelta;
    std::size_t i = 0;
    // Finish erases entry i and the next voice slides into its place, so i only advances when the
    // voice stays.
    while (i < voices_.size()) {
        AudioVoice& v = voices_[i];
        AudioSource* src = owners_[i].source.Get();
        if (!src) {
            Finish(i, false);
            continue;
        }
        const glm::vec3 pos = src->transform().position();
        const bool changed = v.volume != src->volume || v.pitch != src->pitch || v.loop != src->loop ||
                             v.spatialBlend != src->spatialBlend || v.position != pos;
        v.volume = src->volume;
        v.pitch = src->pitch;
        v.loop = src->loop;
        v.spatialBlend = src->spatialBlend;
        v.position = pos;
        if (!owners_[i].heard) {
            // Still waiting for its clip: no time passes; once it is ready
            // the voice starts from its beginning, with what it is now.
            if (!ClipReady(v)) {
                ++i;
                continue;
            }
            owners_[i].heard = true;
            v.time = 0;
            if (mixer_) mixer_->OnStart(v, listenerVolume_);
            ++i;
            continue;
        }
        const double len = v.clip ? v.clip->length() : 0.0;
        // A negative pitch counts as 0: the voice stands still rather than running backwards.
        v.time += dt * std::max(0.0f, v.pitch);
        if (v.time >= len) {
            // A clip of length 0 ends even when looping, which also keeps the fmod below from a
            // zero divisor.
            if (!v.loop || len <= 0) {
                Finish(i, true);
                continue;
            }
            // Keeps the overshoot so that loops stay in time: 2.3 s into a 2 s clip goes on at 0.3
            // s.
            v.time = std::fmod(v.time, len);
        }
        if (changed && mixer_) mixer_->OnChange(v);
        ++i;
    }
}

}  // namespace platform
