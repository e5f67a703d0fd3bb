// One frame of animation sampling for the keeper's rig (12 bones): a single
// clip, and two clips in the middle of a cross-fade.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/animation/TransformRecorder.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

// Times animation sampling and transform recording on small fixtures built fresh for each
// benchmark. MakeClip writes its keys under the same bone names that Rig gives its objects, so the
// two must be renamed together. Recorded does the like for the recorder, handing it six
// transforms. Both fixtures create their Engine before any object, and their construction stays
// outside the timed loops.
constexpr int kBones = 12;
constexpr int kKeys = 10;

std::shared_ptr<AnimationClip> MakeClip(const std::string& name, float phase, WrapMode wrap) {
    auto clip = std::make_shared<AnimationClip>(name, 1.0f, wrap);
    for (int b = 0; b < kBones; ++b) {
        const std::string bone = "bone" + std::to_string(b);
        for (int k = 0; k < kKeys; ++k) {
            // Dividing by kKeys - 1 puts keys on both ends of the 1.0 long clip: k = 0 gives 0, k
            // = 3 gives 0.333 and k = 9 gives 1.
            const float t = static_cast<float>(k) / (kKeys - 1);
            clip->AddPositionKey(bone, t, {0.1f * b, 0.2f + 0.05f * std::sin(t * 6 + phase), 0});
            clip->AddEulerKey(bone, t, {10 * std::sin(t * 6 + phase + b), 20 * t, 5 * b});
        }
    }
    return clip;
}

struct Rig {
    EngineConfig config;
    std::unique_ptr<Engine> engine;
    Animation* anim = nullptr;
    Rig() {
        config.logToStderr = false;
        engine = std::make_unique<Engine>(config);
        SceneObject* parent = &SceneObject::Create("keeper");
        anim = &parent->AddComponent<Animation>();
        // Each new bone becomes the parent of the next, so the result is one chain, from bone0
        // under keeper down to bone11 under bone10.
        for (int b = 0; b < kBones; ++b) parent = &SceneObject::Create("bone" + std::to_string(b), parent);
        anim->AddClip(MakeClip("idle", 0.0f, WrapMode::Loop));
        anim->AddClip(MakeClip("dive", 1.0f, WrapMode::Loop));
    }
};

void BM_Sample12Bones(benchmark::State& state) {
    Rig rig;
    rig.anim->Play("idle");
    rig.anim->Advance(1.0f / 60);  // bind the bones once
    for (auto _ : state) {
        rig.anim->Advance(1.0f / 60);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Sample12Bones);

void BM_CrossFade12Bones(benchmark::State& state) {
    Rig rig;
    rig.anim->Play("idle");
    rig.anim->CrossFade("dive", 1e9f);  // stays mid-fade: two clips blended every frame
    rig.anim->Advance(1.0f / 60);
    for (auto _ : state) {
        rig.anim->Advance(1.0f / 60);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CrossFade12Bones);


// The goals' recorder: one sample of six transforms (taken at most once a
// frame), and keeping a full 3 s take (once a goal).
struct Recorded {
    EngineConfig config;
    std::unique_ptr<Engine> engine;
    std::vector<Ref<Transform>> tracks;
    Recorded() {
        config.logToStderr = false;
        engine = std::make_unique<Engine>(config);
        SceneObject* parent = nullptr;
        for (int i = 0; i < 6; ++i) {
            // track0 gets a null parent and each later track hangs under the one before, down to
            // track5.
            parent = &SceneObject::Create("track" + std::to_string(i), parent);
            tracks.emplace_back(&parent->transform());
        }
    }
};

void BM_RecorderCapture(benchmark::State& state) {
    Recorded r;
    TransformRecorder rec(r.tracks, 90, 5);
    double now = 0;
    for (auto _ : state) {
        // Moving track0, the top of the chain, a little further on each pass keeps the samples
        // from all being the same.
        r.tracks[0]->SetLocalPosition({static_cast<float>(now), 0, 0});
        rec.Capture(now);
        now += 1.0 / 30;
    }
    benchmark::DoNotOptimize(rec.liveCount());
}
BENCHMARK(BM_RecorderCapture);

void BM_RecorderKeep(benchmark::State& state) {
    Recorded r;
    TransformRecorder rec(r.tracks, 90, 5);
    // Ninety captures 1/30 s apart, from 0 to 89/30 = 2.967 s, go in before timing starts; Keep
    // then runs with no new capture between passes.
    for (int i = 0; i < 90; ++i) rec.Capture(i / 30.0);
    for (auto _ : state) rec.Keep();
    benchmark::DoNotOptimize(rec.takeCount());
}
BENCHMARK(BM_RecorderKeep);

}  // namespace

BENCHMARK_MAIN();
