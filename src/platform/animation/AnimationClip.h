#pragma once
// AnimationClip: keyframes of the local position and rotation of named
// transforms below the object that plays it, with a length, a wrap mode and
// a default playback speed. Clips are shared (std::shared_ptr) between every
// Animation that plays them; a clip is not changed once it is in use.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

enum class WrapMode {
    Once,          // stops at the end; the bones keep the last sampled pose
    Loop,          // starts again from 0
    ClampForever,  // holds the last frame and keeps playing
};

struct PositionKey {
    float time;
    glm::vec3 value;
};
struct RotationKey {
    float time;
    glm::quat value;
};

// The keys of one bone. path: the name of a descendant (searched depth
// first), or "a/b/c" for a path of child names; empty: the animated object.
struct BoneTrack {
    std::string path;
    std::vector<PositionKey> positions;  // sorted by time
    std::vector<RotationKey> rotations;  // sorted by time
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name = "", float length = 1.0f, WrapMode wrap = WrapMode::Once);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    void SetLength(float seconds);
    WrapMode wrapMode() const { return wrap_; }
    void SetWrapMode(WrapMode w) { wrap_ = w; }
    // Initial speed of a new state playing this clip.
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }

    // Keys may be added in any order; a key at the same time replaces the old one.
    void AddPositionKey(const std::string& path, float time, const glm::vec3& localPosition);
    void AddRotationKey(const std::string& path, float time, const glm::quat& localRotation);
    void AddEulerKey(const std::string& path, float time, const glm::vec3& localEulerDegrees);

    const std::vector<BoneTrack>& tracks() const { return tracks_; }
    const BoneTrack* FindTrack(const std::string& path) const;

    // Interpolated values at a time (clamped to the keys): linear for
    // positions, spherical for rotations. False when the track has no such keys.
    static bool SamplePosition(const BoneTrack& track, float time, glm::vec3& out);
    static bool SampleRotation(const BoneTrack& track, float time, glm::quat& out);

private:
    BoneTrack& Track(const std::string& path);

    std::string name_;
    float length_;
    WrapMode wrap_;
    float speed_ = 1.0f;
    std::vector<BoneTrack> tracks_;
};

}  // namespace platform
