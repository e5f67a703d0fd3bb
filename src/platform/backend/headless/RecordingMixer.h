#pragma once
// The headless audio backend: plays nothing and records every start and
// stop (and listener volume change), so that tests can assert on what the
// player would have heard.
//
//   auto& rec = platform::RecordingMixer::Install();   // on the running engine
//   ... play ...
//   EXPECT_EQ(rec.Starts("gol"), 1);
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace platform {

struct AudioEvent {
    enum class Kind { Start, Stop, ListenerVolume };
    Kind kind = Kind::Start;
    std::string clip;            // clip name (empty for a listener change)
    std::string object;          // the source's scene object
    float volume = 0.0f;         // the source's volume
    float pitch = 1.0f;
    float listenerVolume = 1.0f; // the global volume at the time of the event
    bool loop = false;
    bool oneShot = false;
    bool reachedEnd = false;     // Stop: the clip played to its end
    glm::vec3 position{0.0f};
    std::uint64_t voice = 0;
    std::uint64_t frame = 0;
    // What the player hears: source volume × listener volume.
    float audibleVolume() const { return volume * listenerVolume; }
};

class RecordingMixer final : public AudioMixer {
public:
    // Installs a new recorder on the running engine's AudioSystem.
    static RecordingMixer& Install() {
        return static_cast<RecordingMixer&>(AudioSystem::Get().InstallMixer(std::make_unique<RecordingMixer>()));
    }

    void OnStart(const AudioVoice& v, float listenerVolume) override {
        listener_ = listenerVolume;
        events_.push_back(Make(AudioEvent::Kind::Start, v));
    }
    void OnStop(const AudioVoice& v, bool reachedEnd) override {
        AudioEvent e = Make(AudioEvent::Kind::Stop, v);
        e.reachedEnd = reachedEnd;
        events_.push_back(e);
    }
    void OnListenerVolume(float volume) override {
        listener_ = volume;
        AudioEvent e;
        e.kind = AudioEvent::Kind::ListenerVolume;
        e.listenerVolume = volume;
        e.frame = Frame();
        events_.push_back(e);
    }

    const std::vector<AudioEvent>& events() const { return events_; }
    void Clear() { events_.clear(); }
    // Starts (or stops) of a clip by name.
    int Starts(const std::string& clip) const { return CountOf(AudioEvent::Kind::Start, clip); }
    int Stops(const std::string& clip) const { return CountOf(AudioEvent::Kind::Stop, clip); }
    // The last start of a clip, or none.
    const AudioEvent* LastStart(const std::string& clip) const {
        for (auto it = events_.rbegin(); it != events_.rend(); ++it)
            if (it->kind == AudioEvent::Kind::Start && it->clip == clip) return &*it;
        return nullptr;
    }

private:
    static std::uint64_t Frame() { return Engine::Current() ? Time::frameCount() : 0; }
    AudioEvent Make(AudioEvent::Kind k, const AudioVoice& v) const {
        AudioEvent e;
        e.kind = k;
        e.clip = v.clip ? v.clip->name() : std::string();
        e.object = v.objectName;
        e.volume = v.volume;
        e.pitch = v.pitch;
        e.listenerVolume = listener_;
        e.loop = v.loop;
        e.oneShot = v.oneShot;
        e.position = v.position;
        e.voice = v.id;
        e.frame = Frame();
        return e;
    }
    int CountOf(AudioEvent::Kind k, const std::string& clip) const {
        return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                              [&](const AudioEvent& e) { return e.kind == k && e.clip == clip; }));
    }

    std::vector<AudioEvent> events_;
    float listener_ = 1.0f;
};

}  // namespace platform
