#pragma once
// TransformRecorder: records the local poses of a fixed set of transforms
// and plays them back onto another set of the same shape, in fixed memory.
//
//   TransformRecorder rec({&door, &hinge}, 90, 5);  // 90 samples a take, 5 takes
//   rec.Capture(now);      // each sample: the live ring drops its oldest
//   rec.Keep();            // the live ring becomes a take; the oldest take goes when full
//   rec.Apply(0, 1.25f, copies);  // copies: the transforms of a look-alike
//
// All memory is taken by the constructor: capturing and keeping never
// allocate. Each sample carries its own time, so a take plays back at the
// speed it was recorded whatever the capture rate was. Takes are numbered
// from the oldest kept (0) to the newest.
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {

struct RecordedPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class TransformRecorder {
public:
    // At least one sample a take and one take are kept, whatever is asked.
    TransformRecorder(std::vector<Ref<Transform>> tracks, int framesPerTake, int maxTakes);

    int trackCount() const { return static_cast<int>(tracks_.size()); }
    int framesPerTake() const { return framesPerTake_; }
    int maxTakes() const { return maxTakes_; }

    // One sample of every track at time `now` (seconds, any clock that only
    // goes forward). A track whose transform is gone repeats its last pose.
    void Capture(double now);
    int liveCount() const { return liveCount_; }
    // Forgets the live samples (the next take starts from the next capture).
    void ClearLive() { liveCount_ = 0; liveHead_ = 0; }

    // Copies the newest `newest` live samples (all of them when negative or
    // more than there are), oldest first, into a take. Nothing is kept when
    // that is none; the live ring is left as it was.
    void Keep(int newest = -1);
    int takeCount() const { return takeCount_; }
    int frameCount(int take) const;
    // Seconds from the take's first sample to its last (0 for one sample).
    float duration(int take) const;
    // Seconds of a take's sample from the take's first sample.
    float frameTime(int take, int frame) const;
    const RecordedPose& Pose(int take, int frame, int track) const;

    // The pose of a track `seconds` into a take, between the samples around
    // it (positions linear, rotations spherical); held at either end.
    RecordedPose Sample(int take, float seconds, int track) const;
    // Writes Sample() of every track as the local pose of the target of the
    // same index; missing targets and tracks beyond the targets are skipped.
    void Apply(int take, float seconds, std::span<Transform* const> targets) const;

private:
    int Slot(int take) const;  // take number -> storage slot

    std::vector<Ref<Transform>> tracks_;
    int framesPerTake_;
    int maxTakes_;

    // Live ring: framesPerTake_ samples of trackCount() poses each.
    std::vector<RecordedPose> live_;
    std::vector<double> liveTimes_;
    int liveHead_ = 0;   // where the next capture goes
    int liveCount_ = 0;

    // Takes: maxTakes_ slots, each framesPerTake_ samples.
    std::vector<RecordedPose> takes_;
    std::vector<float> takeTimes_;  // from the take's first sample
    std::vector<int> takeFrames_;
    int nextSlot_ = 0;
    int takeCount_ = 0;
};

}  // namespace platform
