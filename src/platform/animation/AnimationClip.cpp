/*
 * Stores the keyframes of a clip per bone path and reads values back at a given time. Adding a key
 * finds or creates the track of its path and inserts the key in time order. Sampling relies on
 * that order to find the keys around a time by binary search, then blends them.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace platform {

AnimationClip::AnimationClip(std::string name, float length, WrapMode wrap)
    : name_(std::move(name)), length_(std::max(0.0f, length)), wrap_(wrap) {}

void AnimationClip::SetLength(float seconds) { length_ = std::max(0.0f, seconds); }

// The reference points into tracks_ and lasts only until another new path makes the vector grow,
// so callers use it at once.
BoneTrack& AnimationClip::Track(const std::string& path) {
    for (auto& t : tracks_)
        if (t.path == path) return t;
    tracks_.push_back(BoneTrack{path, {}, {}});
    return tracks_.back();
}

const BoneTrack* AnimationClip::FindTrack(const std::string& path) const {
    for (const auto& t : tracks_)
        if (t.path == path) return &t;
    return nullptr;
}

namespace {
template <typename Key, typename V>
void InsertKey(std::vector<Key>& keys, float time, const V& value) {
    // Finds the first key not earlier than time, so a key at an equal time is met here and
    // overwritten rather than doubled.
    auto it = std::lower_bound(keys.begin(), keys.end(), time, [](const Key& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == time) it->value = value;
    else keys.insert(it, Key{time, value});
}

// Index i of the key at or before time, and the fraction toward key i + 1.
template <typename Key>
void Locate(const std::vector<Key>& keys, float time, std::size_t& i, float& f) {
    // keys must not be empty; both samplers return false before calling in that case.
    if (!(time > keys.front().time)) {  // also not a number: the search below needs an order
        i = 0;
        f = 0;
        return;
    }
    if (time >= keys.back().time) {
        i = keys.size() - 1;
        f = 0;
        return;
    }
    // time now lies strictly between the first and last key, so key i + 1 exists. With keys at 0,
    // 1 and 3 and time 1.5, i is 1 and f is 0.5 / 2 = 0.25.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    i = static_cast<std::size_t>(it - keys.begin()) - 1;
    const float span = keys[i + 1].time - keys[i].time;
    f = span > 0 ? (time - keys[i].time) / span : 0.0f;
}
}  // namespace

void AnimationClip::AddPositionKey(const std::string& path, float time, const glm::vec3& p) {
    InsertKey(Track(path).positions, time, p);
}

void AnimationClip::AddRotationKey(const std::string& path, float time, const glm::quat& q) {
    InsertKey(Track(path).rotations, time, glm::normalize(q));
}

void AnimationClip::AddEulerKey(const std::string& path, float time, const glm::vec3& e) {
    AddRotationKey(path, time, Transform::FromEuler(e));
}

bool AnimationClip::SamplePosition(const BoneTrack& track, float time, glm::vec3& out) {
    const auto& k = track.positions;
    if (k.empty()) return false;
    std::size_t i;
    float f;
    Locate(k, time, i, f);
    // At the last key f is 0, which keeps k[i + 1] from being read past the end.
    out = f > 0 ? glm::mix(k[i].value, k[i + 1].value, f) : k[i].value;
    return true;
}

bool AnimationClip::SampleRotation(const BoneTrack& track, float time, glm::quat& out) {
    const auto& k = track.rotations;
    if (k.empty()) return false;
    std::size_t i;
    float f;
    Locate(k, time, i, f);
    out = f > 0 ? glm::slerp(k[i].value, k[i + 1].value, f) : k[i].value;
    return true;
}

}  // namespace platform
