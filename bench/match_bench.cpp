// One headless frame of the match scene with the ball in flight and the
// keeper diving; with the beach's scenery moving (sea, sky, the sailing ship,
// the cannon following it), and with it standing still, to show its cost;
// and with the goals' recorder off, to show what recording costs the frame.
#include <benchmark/benchmark.h>

#include "content/Bot.h"
#include "content/ReplayDosGols.h"
#include "content/Scenes.h"
#include "game/ClassWideState.h"
#include "game/managers/GameManager.h"
#include "game/misc/Bola.h"
#include "game/misc/Goleiro.h"
#include "platform/core/Log.h"
#include "game/managers/CenarioManager.h"
#include "game/misc/Canhao.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "support/HeadlessDriver.h"

namespace {

// Out of line, so that a profiler can take these frames alone
// (valgrind --tool=callgrind --toggle-collect='*MeasuredFrames*').
[[gnu::noinline]] void MeasuredFrames(platform::Engine& engine, int count) {
    for (int i = 0; i < count; ++i) engine.Frame(1.0 / 60.0);
}

void BM_MatchFrameBallInFlight(benchmark::State& state) {
    zalvora::ResetClassWideState();
    testing_support::DriverOptions options;
    options.persistentStore = false;
    testing_support::HeadlessDriver driver(options);
    content::RegisterScenes(driver.engine());
    content::PlayDirectly(driver.engine(), zalvora::ModoDeJogo::POR_TEMPO);
    driver.Step();
    if (state.range(0) == 0) {
        // Still scenery: no scrolling, sailing or turning.
        platform::SceneObject::Find("CenarioManager")->SetActive(false);
        for (const auto& c : platform::SceneObject::Find("Canhao")->components())
            if (!dynamic_cast<zalvora::Canhao*>(c.get()) && !dynamic_cast<platform::Collider*>(c.get()))
                c->SetEnabled(false);
    }
    if (state.range(1) == 0) platform::SceneObject::Find("ReplayDosGols")->GetComponent<content::ReplayDosGols>()->SetEnabled(false);
    auto& gm = *zalvora::GameManager::GetInstance();
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh kick at the corner, measured from its 3rd to its 20th frame:
        // the ball flies, the keeper dives and animates, contacts come in.
        platform::Random::Seed(3);
        gm.tmpRestante = static_cast<float>(gm.segundosDoModoTempo);  // the time trial never runs out here
        driver.RunUntil([&] { return gm.bola->podeChutar && zalvora::GameManager::GetJogando(); }, 2000);
        driver.input().PointerDown(content::Bot::ToScreen(gm.bola->transform().position()));
        driver.Step();
        driver.input().PointerUp(content::Bot::ToScreen({3.0f, 2.0f, 0.0f}));
        driver.Step(3);
        state.ResumeTiming();
        MeasuredFrames(driver.engine(), 17);
        frames += 17;
        state.PauseTiming();
        if (!gm.goleiro->defendendo) {
            state.SkipWithError("the keeper did not dive");
            break;
        }
        driver.RunUntil([&] { return !gm.temNovoChute && !gm.errouChute && gm.bola->podeChutar; }, 2000);
        state.ResumeTiming();
    }
    // Seconds per frame (the iteration time covers 17 frames).
    state.counters["per_frame"] = benchmark::Counter(17, benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
    (void)frames;
    zalvora::ResetClassWideState();
}
BENCHMARK(BM_MatchFrameBallInFlight)
    ->ArgNames({"scenery_moving", "recording"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
