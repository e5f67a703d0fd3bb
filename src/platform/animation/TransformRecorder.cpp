/*
 * Captures poses into a live ring and copies stretches of it into a second ring of takes, both
 * flat arrays sized in the constructor. Keep unrolls the live ring, so a take lies in time order
 * from the start of its slot. Sample depends on that order for its binary search, and Apply writes
 * the blended result to the targets. The readers go through Slot, which turns a take number into
 * its place in storage.
 */
#include "platform/animation/TransformRecorder.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace platform {

TransformRecorder::TransformRecorder(std::vector<Ref<Transform>> tracks, int framesPerTake, int maxTakes)
    : tracks_(std::move(tracks)), framesPerTake_(std::max(1, framesPerTake)), maxTakes_(std::max(1, maxTakes)) {
    // Poses of one sample lie side by side, samples of one slot follow each other, then comes the
    // next slot. 2 tracks, 90 samples and 5 takes give 180 live poses and 900 kept ones.
    const std::size_t perFrame = tracks_.size();
    const auto frames = static_cast<std::size_t>(framesPerTake_);
    const auto slots = static_cast<std::size_t>(maxTakes_);
    live_.resize(frames * perFrame);
    liveTimes_.resize(frames);
    takes_.resize(slots * frames * perFrame);
    takeTimes_.resize(slots * frames);
    takeFrames_.resize(slots);
}

void TransformRecorder::Capture(double now) {
    const std::size_t n = tracks_.size();
    const std::size_t at = static_cast<std::size_t>(liveHead_) * n;
    // Adding framesPerTake_ before the modulo avoids a negative index: with 90 samples and the
    // head at 0, the previous sample is 89.
    const std::size_t previous =
        static_cast<std::size_t>((liveHead_ + framesPerTake_ - 1) % framesPerTake_) * n;
    for (std::size_t i = 0; i < n; ++i) {
        if (const Transform* t = tracks_[i].Get()) {
            live_[at + i] = {t->localPosition(), t->localRotation()};
        } else {
            // Without an earlier sample, also right after ClearLive, the ring holds nothing valid
            // to repeat, so the default pose is used.
            live_[at + i] = liveCount_ > 0 ? live_[previous + i] : RecordedPose{};
        }
    }
    liveTimes_[static_cast<std::size_t>(liveHead_)] = now;
    liveHead_ = (liveHead_ + 1) % framesPerTake_;
    liveCount_ = std::min(liveCount_ + 1, framesPerTake_);
}

void TransformRecorder::Keep(int newest) {
    const int count = newest < 0 ? liveCount_ : std::min(newest, liveCount_);
    if (count == 0) return;
    const std::size_t n = tracks_.size();
    const auto frames = static_cast<std::size_t>(framesPerTake_);
    const auto slot = static_cast<std::size_t>(nextSlot_);
    // count never exceeds framesPerTake_, so the sum stays at or above 0. With the head at 2, 5
    // samples wanted and a ring of 90, the oldest is 87, and the copy wraps from 89 to 0.
    const int oldest = (liveHead_ - count + framesPerTake_) % framesPerTake_;
    const double start = liveTimes_[static_cast<std::size_t>(oldest)];
    for (int f = 0; f < count; ++f) {
        const auto from = static_cast<std::size_t>((oldest + f) % framesPerTake_);
        const auto to = static_cast<std::size_t>(f);
        std::copy_n(live_.begin() + static_cast<std::ptrdiff_t>(from * n), n,
                    takes_.begin() + static_cast<std::ptrdiff_t>((slot * frames + to) * n));
        // The subtraction is done in double before narrowing, so a large clock value does not cost
        // the small differences their precision.
        takeTimes_[slot * frames + to] = static_cast<float>(liveTimes_[from] - start);
    }
    // A shorter take leaves older data in the rest of its slot; this count is what marks the valid
    // part.
    takeFrames_[slot] = count;
    // Once all slots are used, this step makes the next slot the oldest take, and every kept
    // take's number drops by one.
    nextSlot_ = (nextSlot_ + 1) % maxTakes_;
    takeCount_ = std::min(takeCount_ + 1, maxTakes_);
}

int TransformRecorder::Slot(int take) const {
    assert(take >= 0 && take < takeCount_);
    // The oldest kept take sits where the next one will go once all slots are used.
    const int oldest = takeCount_ < maxTakes_ ? 0 : nextSlot_;
    // With 5 slots all used and nextSlot_ at 2, take 0 is slot 2 and take 4, the newest, is slot
    // (2 + 4) % 5 = 1.
    return (oldest + take) % maxTakes_;
}

int TransformRecorder::frameCount(int take) const {
    if (take < 0 || take >= takeCount_) return 0;
    return takeFrames_[static_cast<std::size_t>(Slot(take))];
}

// take and frame must be in range: frame is not checked against frameCount here.
float TransformRecorder::frameTime(int take, int frame) const {
    const auto slot = static_cast<std::size_t>(Slot(take));
    return takeTimes_[slot * static_cast<std::size_t>(framesPerTake_) + static_cast<std::size_t>(frame)];
}

float TransformRecorder::duration(int take) const {
    const int frames = frameCount(take);
    return frames > 0 ? frameTime(take, frames - 1) : 0.0f;
}

const RecordedPose& TransformRecorder::Pose(int take, int frame, int track) const {
    const auto slot = static_cast<std::size_t>(Slot(take));
    const std::size_t index =
        (slot * static_cast<std::size_t>(framesPerTake_) + static_cast<std::size_t>(frame)) * tracks_.size() +
        static_cast<std::size_t>(track);
    return takes_[index];
}

RecordedPose TransformRecorder::Sample(int take, float seconds, int track) const {
    const int frames = frameCount(take);
    if (frames == 0) return {};
    if (seconds <= 0.0f || frames == 1) return Pose(take, 0, track);
    if (seconds >= duration(take)) return Pose(take, frames - 1, track);
    // The first sample later than `seconds`: times only grow along a take.
    int lo = 0, hi = frames - 1;
    // Throughout, sample lo is at or before seconds and sample hi is after it; the early returns
    // above establish this for both ends.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        (frameTime(take, mid) <= seconds ? lo : hi) = mid;
    }
    const float t0 = frameTime(take, lo), t1 = frameTime(take, hi);
    // Samples at 0.2 and 0.3 with seconds at 0.25 give k = 0.5.
    const float k = t1 > t0 ? (seconds - t0) / (t1 - t0) : 1.0f;
    const RecordedPose& a = Pose(take, lo, track);
    const RecordedPose& b = Pose(take, hi, track);
    return {glm::mix(a.position, b.position, k), glm::slerp(a.rotation, b.rotation, k)};
}

void TransformRecorder::Apply(int take, float seconds, std::span<Transform* const> targets) const {
    // Sample returns the default pose for an unknown take, so without this check the targets would
    // be reset to it.
    if (take < 0 || take >= takeCount_) return;
    const int n = std::min(trackCount(), static_cast<int>(targets.size()));
    for (int i = 0; i < n; ++i) {
        Transform* t = targets[static_cast<std::size_t>(i)];
        if (!t) continue;
        const RecordedPose p = Sample(take, seconds, i);
        t->SetLocalPosition(p.position);
        t->SetLocalRotation(p.rotation);
    }
}

}  // namespace platform
