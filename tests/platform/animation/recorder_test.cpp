#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/animation/TransformRecorder.h"
#include "platform/core/SceneObject.h"
#include "support/HeadlessDriver.h"

using namespace platform;

namespace {

// A capture i puts the tracked transform at x = i, so that every kept sample
// says which capture it came from.
struct RecorderTest : ::testing::Test {
    testing_support::HeadlessDriver d;
    Transform* mover = nullptr;
    Transform* child = nullptr;
    void SetUp() override {
        auto& root = SceneObject::Create("mover");
        mover = &root.transform();
        child = &SceneObject::Create("child", &root).transform();
    }
    void CaptureRun(TransformRecorder& rec, int first, int count) {
        for (int i = first; i < first + count; ++i) {
            mover->SetLocalPosition({static_cast<float>(i), 0, 0});
            child->SetLocalPosition({0, static_cast<float>(-i), 0});
            rec.Capture(i / 30.0);
        }
    }
};

struct BoundsCase {
    const char* name;
    int framesPerTake, maxTakes;
    std::vector<int> runs;  // captures before each Keep
    int takes;              // kept afterwards
    std::vector<int> firstCapture, lastCapture;  // of each take, oldest first
    int newest = -1;                             // how many live samples each Keep takes
};

class RecorderBounds : public RecorderTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(RecorderBounds, KeepsTheLastSamplesOfTheLastTakesInOrder) {
    const BoundsCase& c = GetParam();
    TransformRecorder rec({mover, child}, c.framesPerTake, c.maxTakes);
    EXPECT_EQ(rec.framesPerTake(), std::max(1, c.framesPerTake));
    EXPECT_EQ(rec.maxTakes(), std::max(1, c.maxTakes));
    int capture = 0;
    for (int run : c.runs) {
        CaptureRun(rec, capture, run);
        capture += run;
        rec.Keep(c.newest);
        EXPECT_LE(rec.liveCount(), rec.framesPerTake());
    }
    ASSERT_EQ(rec.takeCount(), c.takes);
    ASSERT_EQ(c.firstCapture.size(), static_cast<std::size_t>(c.takes));
    for (int t = 0; t < c.takes; ++t) {
        const int frames = rec.frameCount(t);
        ASSERT_GE(frames, 1);
        ASSERT_LE(frames, rec.framesPerTake());
        EXPECT_EQ(rec.Pose(t, 0, 0).position.x, static_cast<float>(c.firstCapture[t])) << "take " << t;
        EXPECT_EQ(rec.Pose(t, frames - 1, 0).position.x, static_cast<float>(c.lastCapture[t])) << "take " << t;
        EXPECT_EQ(rec.Pose(t, frames - 1, 1).position.y, -static_cast<float>(c.lastCapture[t])) << "take " << t;
        // Samples run forward in time within a take, from 0.
        EXPECT_EQ(rec.frameTime(t, 0), 0.0f);
        for (int f = 1; f < frames; ++f) {
            EXPECT_EQ(rec.Pose(t, f, 0).position.x, rec.Pose(t, f - 1, 0).position.x + 1) << "take " << t;
            EXPECT_GT(rec.frameTime(t, f), rec.frameTime(t, f - 1));
        }
    }
    EXPECT_EQ(rec.frameCount(c.takes), 0) << "no take past the last";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecorderBounds,
    ::testing::Values(
        BoundsCase{"NothingCaptured", 4, 3, {0}, 0, {}, {}},
        BoundsCase{"ShortTake", 4, 3, {2}, 1, {0}, {1}},
        BoundsCase{"ExactlyFull", 4, 3, {4}, 1, {0}, {3}},
        // A long run keeps only its last samples.
        BoundsCase{"RingWraps", 4, 3, {10}, 1, {6}, {9}},
        // The live ring goes on past a Keep: a take may share samples with the one before.
        BoundsCase{"TakesOverlap", 4, 3, {5, 2}, 2, {1, 3}, {4, 6}},
        BoundsCase{"AllSlotsUsed", 4, 3, {4, 4, 4}, 3, {0, 4, 8}, {3, 7, 11}},
        // Past the slots, the oldest take goes first.
        BoundsCase{"OldestTakeDropped", 4, 3, {4, 4, 4, 4, 4}, 3, {8, 12, 16}, {11, 15, 19}},
        BoundsCase{"OneSlot", 3, 1, {3, 5}, 1, {5}, {7}},
        // Sizes below one are raised to one.
        BoundsCase{"ZeroSizes", 0, 0, {3, 2}, 1, {4}, {4}},
        // A take may be only the newest part of the live ring.
        BoundsCase{"NewestOnly", 6, 2, {5}, 1, {3}, {4}, 2},
        BoundsCase{"NewestBeyondTheLive", 6, 2, {3}, 1, {0}, {2}, 10},
        BoundsCase{"NewestNone", 6, 2, {3}, 0, {}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecorderTest, PlaysBackBetweenSamplesAndHoldsAtTheEnds) {
    TransformRecorder rec({mover, child}, 8, 2);
    CaptureRun(rec, 0, 4);  // x = 0..3 at 0, 1/30, 2/30, 3/30 s
    rec.Keep();
    EXPECT_NEAR(rec.duration(0), 3 / 30.0f, 1e-6f);
    auto& ghost = SceneObject::Create("ghost");
    auto& ghostChild = SceneObject::Create("ghostChild", &ghost);
    const std::array<Transform*, 2> targets{&ghost.transform(), &ghostChild.transform()};
    struct At {
        float seconds, x;
    };
    for (const At& at : {At{-1.0f, 0.0f}, At{0.0f, 0.0f}, At{1.5f / 30, 1.5f}, At{2.25f / 30, 2.25f},
                         At{3 / 30.0f, 3.0f}, At{9.0f, 3.0f}}) {
        rec.Apply(0, at.seconds, targets);
        EXPECT_NEAR(ghost.transform().localPosition().x, at.x, 1e-4f) << at.seconds;
        EXPECT_NEAR(ghostChild.transform().localPosition().y, -at.x, 1e-4f) << at.seconds;
    }
    // A take that does not exist writes nothing.
    ghost.transform().SetLocalPosition({42, 0, 0});
    rec.Apply(5, 0.0f, targets);
    EXPECT_EQ(ghost.transform().localPosition().x, 42.0f);
}

TEST_F(RecorderTest, AGoneTransformRepeatsItsLastPose) {
    auto& extra = SceneObject::Create("extra");
    extra.transform().SetLocalPosition({7, 7, 7});
    TransformRecorder rec({mover, &extra.transform()}, 4, 1);
    CaptureRun(rec, 0, 1);
    SceneObject::Destroy(extra);
    d.Step();
    CaptureRun(rec, 1, 2);
    rec.Keep();
    ASSERT_EQ(rec.frameCount(0), 3);
    EXPECT_EQ(rec.Pose(0, 2, 0).position.x, 2.0f);
    EXPECT_EQ(rec.Pose(0, 2, 1).position, glm::vec3(7, 7, 7));
}

}  // namespace
