#pragma once
// Animation: plays named AnimationClips on the transforms below its object
// (legacy-style clip playback with cross-fades).
//
//   anim.AddClip(clip);                 // under clip->name()
//   anim["roll"].speed = 1.8f;          // per-state speed, settable any time
//   anim.Play("dive");                  // stops the others, starts at 0
//   anim.CrossFade("roll");             // fades "roll" in and the others out over 0.3 s
//   anim.CrossFadeQueued("idle");       // starts when everything playing now has ended
//
// States advance and are sampled at frame step 8 (scaled time) by the
// AnimationModule. A bone is written only while some playing state has keys
// for it; with a total weight below 1 the sampled pose is blended with the
// bone's current pose, so a fade from nothing starts where the bone is.
// Unknown clip names log one line and do nothing.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {

class Animation;

// The playback state of one clip on one Animation.
class AnimationState {
public:
    // Seconds into the clip (before wrapping). Settable.
    float time = 0.0f;
    // Playback speed; starts at the clip's speed. Settable at run time.
    float speed = 1.0f;
    // Blend weight, 0 to 1 (cross-fades move it).
    float weight = 0.0f;
    WrapMode wrapMode = WrapMode::Once;
    // Playing (also while fading out).
    bool enabled = false;

    const std::string& name() const { return name_; }
    float length() const { return clip_ ? clip_->length() : 0.0f; }
    const AnimationClip* clip() const { return clip_.get(); }

private:
    friend class Animation;
    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    float targetWeight_ = 0.0f;
    float fadeRate_ = 0.0f;  // weight per second toward targetWeight_; 0 = no fade
    bool stopWhenFaded_ = false;
    bool ending_ = false;  // a Once clip reached its end this frame
    // Bone of each clip track, found by name on first use.
    std::vector<Ref<Transform>> bones_;
    std::vector<bool> searched_;
};

class Animation : public Component {
public:
    // Plays the default clip when the component is enabled, if one is set
    // and nothing plays yet.
    bool playAutomatically = true;

    // Adds (or replaces) a clip under name (default: the clip's own name).
    void AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name = "");
    void RemoveClip(const std::string& name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    void SetDefaultClip(const std::string& name) { defaultClip_ = name; }
    const std::string& defaultClip() const { return defaultClip_; }

    // The state of a clip, or none.
    AnimationState* GetState(const std::string& name);
    const AnimationState* GetState(const std::string& name) const;
    // The state of a clip. An unknown name logs once and yields a detached
    // state whose changes have no effect.
    AnimationState& operator[](const std::string& name);

    // Stops every other clip and plays this one from 0 at full weight.
    bool Play(const std::string& name);
    bool Play();  // the default clip
    // Fades this clip in (from 0 when it was not playing) and every other
    // playing clip out over fadeLength seconds; faded-out clips stop.
    // Clears the queue.
    void CrossFade(const std::string& name, float fadeLength = 0.3f);
    // Queues the clip: once no clip is playing any more, it starts from 0
    // and fades in over fadeLength. Queued clips start one after the other.
    // A looping clip never ends, so a clip queued behind one waits until
    // Play, CrossFade or Stop clears the queue.
    void CrossFadeQueued(const std::string& name, float fadeLength = 0.3f);
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;  // any clip
    void Stop();             // every clip, and the queue
    void Stop(const std::string& name);
    std::size_t queuedCount() const { return queue_.size(); }

    // Advances every playing state by delta seconds, samples the pose, ends
    // finished Once clips and starts the next queued clip. Called by the
    // AnimationModule at frame step 8.
    void Advance(float delta);
    // Writes the pose of the playing states at their current times.
    void Sample();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Queued {
        std::string name;
        float fade;
    };
    struct Accum {
        Transform* bone;
        glm::vec3 pos;
        float posWeight;
        glm::quat rot;
        float rotWeight;
    };
    AnimationState* Find(const std::string& name, const char* what);
    void StartFadeIn(AnimationState& s, float fadeLength);
    static void StopState(AnimationState& s);
    Transform* Bone(AnimationState& s, std::size_t track);
    float SampleTime(const AnimationState& s) const;

    std::deque<AnimationState> states_;  // deque: a state reference stays valid as clips are added
    std::deque<Queued> queue_;
    std::string defaultClip_;
    bool autoPlayPending_ = false;
    AnimationState missing_;
    std::vector<std::string> reportedMissing_;
    std::vector<Accum> scratch_;
};

// Samples every enabled Animation of active objects at frame step 8.
class AnimationModule final : public EngineModule {
public:
    void Animate(float delta) override;
    void Register(Animation& a);
    void Unregister(Animation& a);
    std::size_t count() const { return animations_.size(); }

private:
    std::vector<Ref<Animation>> animations_;
};

}  // namespace platform
