// One frame of animation sampling for the keeper's rig (12 bones): a single
// clip, and two clips in the middle of a cross-fade.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

constexpr int kBones = 12;
constexpr int kKeys = 10;

std::shared_ptr<AnimationClip> MakeClip(const std::string& name, float phase, WrapMode wrap) {
    auto clip = std::make_shared<AnimationClip>(name, 1.0f, wrap);
    for (int b = 0; b < kBones; ++b) {
        const std::string bone = "bone" + std::to_string(b);
        for (int k = 0; k < kKeys; ++k) {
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

}  // namespace

BENCHMARK_MAIN();
