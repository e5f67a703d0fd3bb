/*
 * Plays small hand-built clips on an `Animation` component and checks which clips play, where the
 * bone ends up and what waits in the queue. Fixture tests get a fresh headless driver and a
 * three-level object tree, then add clips, start them, step frames of 1/60 s and read the pose.
 * Most clips hold one constant x, so the bone's position tells which clip, or which blend of
 * clips, drives it. The last tests cover bone paths, copies of templates, inactive objects and
 * times that are not numbers.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/animation/Animation.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "support/HeadlessDriver.h"

using namespace platform;

namespace {

// A clip that holds the bone "hand" at x = value for its whole length.
std::shared_ptr<AnimationClip> HoldX(const std::string& name, float value, float length = 0.5f,
                                     WrapMode wrap = WrapMode::Once) {
    // Both keys carry the same x, so the sampled value does not depend on the clip's time. In a
    // blend, x then depends only on the weights.
    auto c = std::make_shared<AnimationClip>(name, length, wrap);
    c->AddPositionKey("hand", 0.0f, {value, 0, 0});
    c->AddPositionKey("hand", length, {value, 0, 0});
    return c;
}

// Non-owning pointers to objects that `SetUp` creates in the scene.
struct Rig {
    Animation* anim = nullptr;
    Transform* hand = nullptr;
};

// The driver is the first member, so it exists before `SetUp` creates objects and outlives the rig
// pointers. The bone sits below "arm", yet the clips name it just "hand", so the lookup has to
// reach deeper than direct children.
struct AnimationTest : ::testing::Test {
    testing_support::HeadlessDriver d;
    Rig rig;
    void SetUp() override {
        auto& root = SceneObject::Create("keeper");
        auto& arm = SceneObject::Create("arm", &root);
        rig.hand = &SceneObject::Create("hand", &arm).transform();
        rig.anim = &root.AddComponent<Animation>();
    }
    float handX() const { return rig.hand->localPosition().x; }
};

TEST_F(AnimationTest, SpeedShortensTheClip) {
    auto clip = std::make_shared<AnimationClip>("cambalhota", 1.0f);
    clip->AddPositionKey("hand", 0, {0, 0, 0});
    clip->AddPositionKey("hand", 1, {1, 0, 0});
    rig.anim->AddClip(clip);
    (*rig.anim)["cambalhota"].speed = 1.8f;
    rig.anim->Play("cambalhota");
    // 1 s at speed 1.8 lasts 1 / 1.8 s = 33.3 frames of 1/60 s.
    d.Step(33);
    EXPECT_TRUE(rig.anim->IsPlaying("cambalhota"));
    // The ramp rises by 1 per second of clip time, so x equals the clip time: 33 / 60 * 1.8 =
    // 0.99, just short of the end. One more frame gives 1.02 and ends the clip.
    EXPECT_NEAR(handX(), 33 / 60.0f * 1.8f, 1e-4);
    d.Step(1);
    EXPECT_FALSE(rig.anim->IsPlaying("cambalhota"));
    EXPECT_FLOAT_EQ(handX(), 1.0f);  // a finished clip leaves its last pose
}

TEST_F(AnimationTest, WrapModes) {
    struct Case {
        WrapMode wrap;
        bool playingAfter;
        float xAfter;  // after 1.25 lengths of a ramp 0 -> 1
    } cases[] = {{WrapMode::Once, false, 1.0f}, {WrapMode::Loop, true, 0.25f}, {WrapMode::ClampForever, true, 1.0f}};
    for (const auto& c : cases) {
        auto clip = std::make_shared<AnimationClip>("ramp", 0.5f, c.wrap);
        clip->AddPositionKey("hand", 0, {0, 0, 0});
        clip->AddPositionKey("hand", 0.5f, {1, 0, 0});
        // Every pass adds a clip under the same name "ramp". The new one has to replace the old,
        // or the later cases would run with the first wrap mode.
        rig.anim->AddClip(clip);
        rig.anim->Play("ramp");
        d.Step(37);  // 0.6167 s; sample at 1.2333 lengths
        // Once and ClampForever hold the last key, so the table value fits any time past the end.
        // Loop depends on the exact time: 0.6167 - 0.5 = 0.1167 s into the second round, or x =
        // 0.2333.
        const float expectX = c.wrap == WrapMode::Loop ? (37 / 60.0f - 0.5f) / 0.5f : c.xAfter;
        EXPECT_EQ(rig.anim->IsPlaying("ramp"), c.playingAfter) << static_cast<int>(c.wrap);
        EXPECT_NEAR(handX(), expectX, 1e-4) << static_cast<int>(c.wrap);
    }
}

TEST_F(AnimationTest, PlayStopsOthersAndRestarts) {
    rig.anim->AddClip(HoldX("a", 1.0f, 1.0f, WrapMode::Loop));
    rig.anim->AddClip(HoldX("b", 2.0f, 1.0f));
    rig.anim->Play("a");
    d.Step(10);
    rig.anim->Play("b");
    // Checked before any step: `Play` stops the other clip within the call.
    EXPECT_FALSE(rig.anim->IsPlaying("a"));
    EXPECT_TRUE(rig.anim->IsPlaying("b"));
    d.Step(30);
    // "b" is 0.5 s into its 1 s here, so a time of 0 shows that playing it again rewinds it.
    rig.anim->Play("b");
    EXPECT_FLOAT_EQ((*rig.anim)["b"].time, 0.0f);
    d.Step(1);
    EXPECT_FLOAT_EQ(handX(), 2.0f);
}

TEST_F(AnimationTest, CrossFadeBlendsThenStopsTheOld) {
    rig.anim->AddClip(HoldX("idle", 0.0f, 1.0f, WrapMode::Loop));
    rig.anim->AddClip(HoldX("roll", 1.0f, 2.0f));
    rig.anim->Play("idle");
    d.Step(5);
    rig.anim->CrossFade("roll");  // 0.3 s
    d.Step(9);                    // 0.15 s: halfway
    EXPECT_TRUE(rig.anim->IsPlaying("idle"));
    EXPECT_TRUE(rig.anim->IsPlaying("roll"));
    // "idle" holds 0 and "roll" holds 1, so x is the share of "roll". One frame of a 0.3 s fade
    // moves it by 1/18, about 0.056, so the tolerance of 0.02 catches a fade that is a single
    // frame off.
    EXPECT_NEAR(handX(), 0.5f, 0.02f);
    EXPECT_NEAR((*rig.anim)["idle"].weight + (*rig.anim)["roll"].weight, 1.0f, 1e-4);
    d.Step(10);  // past 0.3 s
    EXPECT_FALSE(rig.anim->IsPlaying("idle"));
    EXPECT_TRUE(rig.anim->IsPlaying("roll"));
    EXPECT_FLOAT_EQ(handX(), 1.0f);
}

TEST_F(AnimationTest, CrossFadeQueuedStartsInOrderWhenOthersEnd) {
    rig.anim->AddClip(HoldX("dive", 1.0f, 0.5f));
    rig.anim->AddClip(HoldX("roll", 2.0f, 0.5f));
    rig.anim->AddClip(HoldX("idle", 3.0f, 1.0f, WrapMode::Loop));
    rig.anim->Play("dive");
    // A fade of zero length switches at once, so no blended pose blurs which clip is on.
    rig.anim->CrossFadeQueued("roll", 0.0f);
    rig.anim->CrossFadeQueued("idle", 0.0f);
    d.Step(29);  // 0.483 s
    EXPECT_TRUE(rig.anim->IsPlaying("dive"));
    EXPECT_FALSE(rig.anim->IsPlaying("roll"));
    EXPECT_FALSE(rig.anim->IsPlaying("idle"));
    d.Step(2);  // dive ended at 0.5 s, roll took over
    EXPECT_FALSE(rig.anim->IsPlaying("dive"));
    EXPECT_TRUE(rig.anim->IsPlaying("roll"));
    EXPECT_FALSE(rig.anim->IsPlaying("idle"));
    d.Step(1);
    EXPECT_FLOAT_EQ(handX(), 2.0f);
    // 62 frames have run by now. "dive" takes 30 and "roll" another 30, which leaves a frame or
    // two for the hand-overs.
    d.Step(30);  // roll ended, idle plays and goes on
    EXPECT_FALSE(rig.anim->IsPlaying("roll"));
    EXPECT_TRUE(rig.anim->IsPlaying("idle"));
    d.Step(120);
    EXPECT_TRUE(rig.anim->IsPlaying("idle"));
    EXPECT_FLOAT_EQ(handX(), 3.0f);
    EXPECT_EQ(rig.anim->queuedCount(), 0u);
}

TEST_F(AnimationTest, QueuedFadeInStartsFromTheEndedPose) {
    rig.anim->AddClip(HoldX("dive", 1.0f, 0.5f));
    rig.anim->AddClip(HoldX("idle", 0.0f, 1.0f, WrapMode::Loop));
    rig.anim->Play("dive");
    rig.anim->CrossFadeQueued("idle");  // 0.3 s fade
    d.Step(31);
    ASSERT_TRUE(rig.anim->IsPlaying("idle"));
    // The fade is about one frame old, so x should still be near 1 - 1/18 = 0.94. Blending from
    // nothing instead of from the pose "dive" left would put the hand at 0 at once.
    EXPECT_GT(handX(), 0.8f);  // no jump to the idle pose
    d.Step(20);
    EXPECT_NEAR(handX(), 0.0f, 1e-4);
}

TEST_F(AnimationTest, PlayAndCrossFadeClearTheQueue) {
    rig.anim->AddClip(HoldX("dive", 1.0f, 0.2f));
    rig.anim->AddClip(HoldX("idle", 0.0f, 1.0f, WrapMode::Loop));
    // Pass 0 replaces "dive" by `CrossFade`, pass 1 by `Play`. The 60 frames outlast both the 12
    // frames of "dive" and the fade.
    for (int usePlay = 0; usePlay < 2; ++usePlay) {
        rig.anim->Play("dive");
        rig.anim->CrossFadeQueued("dive");
        if (usePlay) rig.anim->Play("idle");
        else rig.anim->CrossFade("idle");
        d.Step(60);
        EXPECT_FALSE(rig.anim->IsPlaying("dive")) << usePlay;
        EXPECT_TRUE(rig.anim->IsPlaying("idle")) << usePlay;
    }
}

TEST_F(AnimationTest, ClipQueuedBehindALoopWaitsUntilCleared) {
    rig.anim->AddClip(HoldX("idle", 0.0f, 0.2f, WrapMode::Loop));
    rig.anim->AddClip(HoldX("dive", 1.0f, 0.2f));
    rig.anim->Play("idle");
    rig.anim->CrossFadeQueued("dive");
    d.Step(60);
    EXPECT_FALSE(rig.anim->IsPlaying("dive"));
    EXPECT_EQ(rig.anim->queuedCount(), 1u);
    // Stopping everything also empties the queue; otherwise "dive" would start in the next steps,
    // as nothing plays in front of it any more.
    rig.anim->Stop();
    EXPECT_EQ(rig.anim->queuedCount(), 0u);
    d.Step(2);
    EXPECT_FALSE(rig.anim->isPlaying());
}

TEST_F(AnimationTest, StandsStillAtTimeScaleZero) {
    rig.anim->AddClip(HoldX("dive", 1.0f, 0.5f));
    rig.anim->Play("dive");
    // Moves the clip time off zero, so that a frozen time can be told from a rewound one. The 100
    // frames below would otherwise run far past the 0.5 s length.
    d.Step(3);
    Time::SetTimeScale(0);
    const float t = (*rig.anim)["dive"].time;
    d.Step(100);
    EXPECT_FLOAT_EQ((*rig.anim)["dive"].time, t);
    EXPECT_TRUE(rig.anim->IsPlaying("dive"));
    // The scale is set through a static call, not on the rig, so the test puts it back itself.
    Time::SetTimeScale(1);
}

TEST_F(AnimationTest, UnknownNamesLogOnceAndDoNothing) {
    rig.anim->AddClip(HoldX("idle", 0.0f));
    EXPECT_FALSE(rig.anim->Play("nope"));
    rig.anim->CrossFade("nope");
    rig.anim->CrossFadeQueued("nope");
    (*rig.anim)["nope"].speed = 3;
    EXPECT_FALSE(rig.anim->IsPlaying("nope"));
    EXPECT_EQ(rig.anim->queuedCount(), 0u);
    int lines = 0;
    // Adds 1 for each log line that holds the quoted name. Five uses of the unknown name,
    // including a write to its state, may leave one line in total.
    for (const auto& l : d.LogLines()) lines += l.find("'nope'") != std::string::npos;
    EXPECT_EQ(lines, 1);
    d.Step(2);
}

TEST(AnimationBones, PathsAndTemplateCopiesAnimateTheirOwnBones) {
    testing_support::HeadlessDriver d;
    auto clip = std::make_shared<AnimationClip>("wave", 1.0f, WrapMode::ClampForever);
    clip->AddPositionKey("spine/hand", 0, {5, 0, 0});
    clip->AddEulerKey("spine", 0, {0, 90, 0});
    clip->AddPositionKey("ghost", 0, {1, 1, 1});  // missing bone: logged, skipped
    auto& tpl = SceneObject::CreateTemplate("keeper");
    auto& spine = SceneObject::Create("spine", &tpl);
    SceneObject::Create("hand", &spine);
    SceneObject::Create("hand", &tpl);  // same name, wrong place: the path picks the right one
    tpl.AddComponent<Animation>().AddClip(clip);

    // The clip is shared, but the copy must bind the paths to its own bones: binding to the
    // template's would move the template and leave the copy still.
    auto& copy = SceneObject::Instantiate(tpl);
    copy.GetComponent<Animation>()->Play("wave");
    d.Step(2);
    SceneObject* copySpine = copy.FindChild("spine");
    ASSERT_NE(copySpine, nullptr);
    EXPECT_FLOAT_EQ(copySpine->FindChild("hand")->transform().localPosition().x, 5.0f);
    EXPECT_NEAR(copySpine->transform().localEulerAngles().y, 90.0f, 1e-3);
    EXPECT_FLOAT_EQ(spine.FindChild("hand")->transform().localPosition().x, 0.0f);  // the template is untouched
    // The copy's other "hand" hangs directly below the root, not at "spine/hand", so it must not
    // move.
    for (SceneObject* c : copy.children()) {
        if (c != copySpine) {
            EXPECT_FLOAT_EQ(c->transform().localPosition().x, 0.0f);
        }
    }
    EXPECT_TRUE(d.LogContains("'ghost'"));
}

TEST(AnimationBones, DeactivatedObjectIsNotSampled) {
    testing_support::HeadlessDriver d;
    auto& root = SceneObject::Create("k");
    auto& hand = SceneObject::Create("hand", &root);
    auto& anim = root.AddComponent<Animation>();
    anim.AddClip(HoldX("a", 4.0f, 1.0f, WrapMode::Loop));
    anim.Play("a");
    root.SetActive(false);
    d.Step(3);
    EXPECT_FLOAT_EQ(hand.transform().localPosition().x, 0.0f);
    root.SetActive(true);
    // No second `Play`: the loop resumes by itself once the object is active again.
    d.Step(1);
    EXPECT_FLOAT_EQ(hand.transform().localPosition().x, 4.0f);
    // The loop is still playing when its object is destroyed, and the steps after it run without
    // the object.
    SceneObject::Destroy(root);
    d.Step(2);
}

}  // namespace

// A time that is not a number (an infinite speed, a NaN set by code) holds
// the first key's pose instead of reading past the last key.
TEST_F(AnimationTest, TimeThatIsNotANumberHoldsTheFirstKey) {
    struct Case {
        const char* what;
        float speed, time;
    } cases[] = {{"infinite speed", std::numeric_limits<float>::infinity(), 0.0f},
                 {"NaN time", 1.0f, std::numeric_limits<float>::quiet_NaN()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = std::make_shared<AnimationClip>(std::string("ramp ") + c.what, 1.0f, WrapMode::Loop);
        // The keys are 2 and 3, not 0, so that the first key's pose differs from a bone that was
        // never written.
        clip->AddPositionKey("hand", 0, {2, 0, 0});
        clip->AddPositionKey("hand", 1, {3, 0, 0});
        rig.anim->AddClip(clip);
        rig.anim->Play(clip->name());
        AnimationState& s = (*rig.anim)[clip->name()];
        // Set after `Play`, which puts the time back to 0 and would wipe out the NaN.
        s.speed = c.speed;
        s.time = c.time;
        d.Step(1);
        EXPECT_FLOAT_EQ(2.0f, handX());
    }
}
