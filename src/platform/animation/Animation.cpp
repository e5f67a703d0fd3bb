/*
 * Plays and blends named clips on the bones below an object. Play, CrossFade and CrossFadeQueued
 * only change states and the queue; the pose moves when AnimationModule::Animate calls Advance on
 * each active component. Advance steps times and weights, marks the states that end, starts a
 * queued clip if nothing else goes on, samples, and only then stops the marked states. Sample sums
 * the weighted poses of the enabled states per bone and writes each result once. OnEnable and
 * OnDisable enter and remove the component in the module's list.
 */
#include "platform/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace platform {

// ---- clips and states -------------------------------------------------------------

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name) {
    if (!clip) {
        Log::Write("animation on '" + sceneObject().name() + "': a clip that does not exist was not added");
        return;
    }
    const std::string key = name.empty() ? clip->name() : name;
    AnimationState* s = GetState(key);
    if (!s) {
        states_.emplace_back();
        s = &states_.back();
        s->name_ = key;
    } else {
        // A clip added under a name in use takes over that state: playback stops, and speed and
        // wrap mode are the new clip's.
        StopState(*s);
    }
    s->clip_ = std::move(clip);
    s->speed = s->clip_->speed();
    s->wrapMode = s->clip_->wrapMode();
    // The bone cache is indexed by track, so entries found for the former clip would point at the
    // wrong bones.
    s->bones_.clear();
    s->searched_.clear();
}

void Animation::RemoveClip(const std::string& name) {
    states_.erase(std::remove_if(states_.begin(), states_.end(), [&](const AnimationState& s) { return s.name_ == name; }),
                  states_.end());
}

AnimationState* Animation::GetState(const std::string& name) {
    for (auto& s : states_)
        if (s.name_ == name) return &s;
    return nullptr;
}

const AnimationState* Animation::GetState(const std::string& name) const {
    for (const auto& s : states_)
        if (s.name_ == name) return &s;
    return nullptr;
}

AnimationState* Animation::Find(const std::string& name, const char* what) {
    if (AnimationState* s = GetState(name)) return s;
    // Logged once per name for this component, whatever the operation, since callers may ask every
    // frame.
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), name) == reportedMissing_.end()) {
        reportedMissing_.push_back(name);
        Log::Write("animation on '" + sceneObject().name() + "' cannot " + what + " '" + name + "': no such clip");
    }
    return nullptr;
}

AnimationState& Animation::operator[](const std::string& name) {
    if (AnimationState* s = Find(name, "find")) return *s;
    // Reset at each miss, so values written through an earlier miss are not read back by the next
    // caller.
    missing_ = AnimationState{};
    return missing_;
}

// ---- playback ---------------------------------------------------------------------

void Animation::StopState(AnimationState& s) {
    // Speed and wrap mode are left alone: they are settings of the state, not part of a playback.
    s.enabled = false;
    s.weight = 0;
    s.targetWeight_ = 0;
    s.fadeRate_ = 0;
    s.stopWhenFaded_ = false;
    s.ending_ = false;
    s.time = 0;
}

bool Animation::Play(const std::string& name) {
    AnimationState* target = Find(name, "play");
    if (!target) return false;
    // Runs after the lookup, so an unknown name leaves the current playback going. The target is
    // stopped too, which makes Play restart a clip that is already playing.
    for (auto& s : states_) StopState(s);
    queue_.clear();
    target->enabled = true;
    target->weight = target->targetWeight_ = 1.0f;
    return true;
}

bool Animation::Play() {
    if (defaultClip_.empty()) return false;
    return Play(defaultClip_);
}

void Animation::StartFadeIn(AnimationState& s, float fadeLength) {
    // A state already running keeps its time and weight, so fading back to a clip on its way out
    // resumes without a jump.
    if (!s.enabled) {
        s.enabled = true;
        s.time = 0;
        s.weight = 0;
    }
    s.ending_ = false;
    s.stopWhenFaded_ = false;
    s.targetWeight_ = 1.0f;
    if (fadeLength <= 0) {
        s.weight = 1.0f;
        s.fadeRate_ = 0;
    } else {
        // Weight per second for a full 0 to 1 fade: 0.5 s gives 2 per second, so a state at 0.4
        // needs only 0.3 s.
        s.fadeRate_ = 1.0f / fadeLength;
    }
}

void Animation::CrossFade(const std::string& name, float fadeLength) {
    AnimationState* target = Find(name, "cross-fade to");
    if (!target) return;
    queue_.clear();
    for (auto& s : states_) {
        if (&s == target || !s.enabled) continue;
        if (fadeLength <= 0) {
            StopState(s);
            continue;
        }
        s.targetWeight_ = 0;
        s.fadeRate_ = 1.0f / fadeLength;
        // Advance ends the state once its weight reaches 0; otherwise it would stay enabled and
        // IsPlaying would go on returning true.
        s.stopWhenFaded_ = true;
    }
    StartFadeIn(*target, fadeLength);
}

void Animation::CrossFadeQueued(const std::string& name, float fadeLength) {
    // Checked now so that a wrong name is logged at the call; Advance looks it up again, as the
    // clip may be removed while it waits.
    if (!Find(name, "queue")) return;
    queue_.push_back({name, fadeLength});
}

bool Animation::IsPlaying(const std::string& name) const {
    const AnimationState* s = GetState(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

void Animation::Stop() {
    for (auto& s : states_) StopState(s);
    queue_.clear();
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = GetState(name)) StopState(*s);
}

// ---- advancing and sampling ---------------------------------------------------------

void Animation::Advance(float delta) {
    // Automatic play waits for the first Advance after enabling, so a clip started in between
    // takes precedence.
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        if (playAutomatically && !isPlaying() && GetState(defaultClip_)) Play(defaultClip_);
    }
    bool anyLeft = false;
    for (auto& s : states_) {
        if (!s.enabled) continue;
        s.time += delta * s.speed;
        if (s.fadeRate_ > 0) {
            const float step = s.fadeRate_ * delta;
            // Lands exactly on the target when the step would reach or pass it: at 4 per second
            // and a delta of 0.1, a weight of 0.7 goes to 1, not 1.1.
            if (std::abs(s.targetWeight_ - s.weight) <= step) {
                s.weight = s.targetWeight_;
                s.fadeRate_ = 0;
            } else {
                s.weight += s.targetWeight_ > s.weight ? step : -step;
            }
        }
        const float len = s.length();
        // Only marked here; the state stays enabled through Sample so that its last pose is still
        // applied. Playing backwards, a Once clip ends at 0. Other wrap modes do not end by time,
        // so a looping clip holds the queue back until it is stopped or faded out.
        s.ending_ = s.wrapMode == WrapMode::Once && (s.speed >= 0 ? s.time >= len : s.time <= 0);
        if (s.stopWhenFaded_ && s.weight <= 0) s.ending_ = true;
        if (!s.ending_) anyLeft = true;
    }
    // The next queued clip starts in the frame in which the last one ends,
    // so the pose hands over without a gap.
    if (!anyLeft && !queue_.empty()) {
        Queued q = queue_.front();
        queue_.pop_front();
        if (AnimationState* s = GetState(q.name)) {
            // The queued clip may be the very one that is ending; stopping it first makes
            // StartFadeIn begin at time 0, and the cleared mark spares it from the stop after
            // Sample.
            if (s->ending_) StopState(*s);
            StartFadeIn(*s, q.fade);
        }
    }
    Sample();
    for (auto& s : states_)
        if (s.enabled && s.ending_) StopState(s);
}

float Animation::SampleTime(const AnimationState& s) const {
    const float len = s.length();
    if (len <= 0) return 0;
    if (s.wrapMode == WrapMode::Loop) {
        // fmod keeps the sign of the time, so a clip played backwards needs the shift: -0.25 in a
        // clip of length 1 becomes 0.75.
        float t = std::fmod(s.time, len);
        if (t < 0) t += len;
        return t;
    }
    return std::clamp(s.time, 0.0f, len);
}

Transform* Animation::Bone(AnimationState& s, std::size_t track) {
    const auto& tracks = s.clip_->tracks();
    // Sized on first use, or again after AddClip has emptied it.
    if (s.bones_.size() != tracks.size()) {
        s.bones_.assign(tracks.size(), Ref<Transform>());
        s.searched_.assign(tracks.size(), false);
    }
    if (Transform* t = s.bones_[track].Get()) return t;
    // Each track is searched for once, so a missing bone costs one search and one log line, not
    // one per frame. It also means that a bone lost later is not looked up again.
    if (s.searched_[track]) return nullptr;
    s.searched_[track] = true;
    const std::string& path = tracks[track].path;
    SceneObject* found = &sceneObject();
    if (!path.empty()) {
        // An empty path is the object itself and a plain name goes to FindChild, while a path with
        // slashes is walked one level at a time through direct children.
        if (path.find('/') == std::string::npos) {
            found = found->FindChild(path);
        } else {
            std::size_t start = 0;
            while (found && start <= path.size()) {
                // For "a/b" the parts are [0, 1) and [2, 3); start then becomes 4, past the size,
                // and the walk ends.
                const std::size_t end = std::min(path.find('/', start), path.size());
                const std::string part = path.substr(start, end - start);
                SceneObject* next = nullptr;
                for (SceneObject* c : found->children())
                    if (c->name() == part) {
                        next = c;
                        break;
                    }
                found = next;
                start = end + 1;
            }
        }
    }
    if (!found) {
        Log::Write("animation on '" + sceneObject().name() + "': clip '" + s.name_ + "' animates '" + path +
                   "', which is not below it");
        return nullptr;
    }
    s.bones_[track] = &found->transform();
    return &found->transform();
}

void Animation::Sample() {
    scratch_.clear();
    for (auto& s : states_) {
        if (!s.enabled || s.weight <= 0 || !s.clip_) continue;
        const float t = SampleTime(s);
        const auto& tracks = s.clip_->tracks();
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            Transform* bone = Bone(s, i);
            if (!bone) continue;
            Accum* a = nullptr;
            for (auto& e : scratch_)
                if (e.bone == bone) {
                    a = &e;
                    break;
                }
            if (!a) {
                // The rotation starts as all zeros, not as the identity, because it is a sum that
                // gets normalized at the end.
                scratch_.push_back({bone, glm::vec3(0), 0, glm::quat(0, 0, 0, 0), 0});
                a = &scratch_.back();
            }
            glm::vec3 p;
            if (AnimationClip::SamplePosition(tracks[i], t, p)) {
                a->pos += p * s.weight;
                // Position and rotation weights are counted apart, since a track may supply only
                // one of them.
                a->posWeight += s.weight;
            }
            glm::quat q;
            if (AnimationClip::SampleRotation(tracks[i], t, q)) {
                // q and -q are the same rotation; without bringing them to the same sign, two
                // nearly equal poses could cancel out in the sum.
                if (a->rotWeight > 0 && glm::dot(a->rot, q) < 0) q = -q;
                a->rot = a->rot + q * s.weight;
                a->rotWeight += s.weight;
            }
        }
    }
    for (const auto& a : scratch_) {
        if (a.posWeight > 0) {
            const glm::vec3 p = a.pos / a.posWeight;
            // Dividing by the weight gives the average: x = 0 at 0.6 and x = 10 at 0.4 make 4. A
            // total below 1 moves the bone only that share of the way from where it is, so a lone
            // clip fading in starts from the current pose.
            a.bone->SetLocalPosition(a.posWeight >= 1.0f ? p : glm::mix(a.bone->localPosition(), p, a.posWeight));
        }
        if (a.rotWeight > 0) {
            const glm::quat q = glm::normalize(a.rot);
            a.bone->SetLocalRotation(a.rotWeight >= 1.0f ? q : glm::slerp(a.bone->localRotation(), q, a.rotWeight));
        }
    }
}

// ---- registration ---------------------------------------------------------------------

void Animation::OnEnable() {
    autoPlayPending_ = true;
    Engine::Get().GetModule<AnimationModule>().Register(*this);
}

void Animation::OnDisable() {
    // Looked up with checks, unlike in OnEnable, because the engine or the module may already be
    // gone when a component is disabled.
    if (Engine* e = Engine::Current())
        if (auto* m = e->FindModule<AnimationModule>()) m->Unregister(*this);
}

void AnimationModule::Register(Animation& a) {
    // A second entry would advance the component twice per frame and play its clips at double
    // speed.
    for (const auto& r : animations_)
        if (r == &a) return;
    animations_.emplace_back(a);
}

void AnimationModule::Unregister(Animation& a) {
    animations_.erase(std::remove_if(animations_.begin(), animations_.end(),
                                     [&](const Ref<Animation>& r) { return !r || r == &a; }),
                      animations_.end());
}

void AnimationModule::Animate(float delta) {
    // Index loop: a sampled pose cannot add animations, but stay safe if it does.
    for (std::size_t i = 0; i < animations_.size(); ++i) {
        Animation* a = animations_[i].Get();
        if (a && a->IsActiveAndEnabled()) a->Advance(delta);
    }
    // Dead references go after the loop, so that this removal does not shift entries still to be
    // visited.
    animations_.erase(std::remove_if(animations_.begin(), animations_.end(), [](const Ref<Animation>& r) { return !r; }),
                      animations_.end());
}

}  // namespace platform
