// How often a player's kinds of aim score against the keeper, played by the
// bot through the pointer in a time trial that never runs out. Each case
// runs a fixed, seeded series of kicks and reports its goal rate:
//   aim 0  the four corners, just inside post and bar, with a hand's scatter
//   aim 1  the middle third of the mouth, anywhere in height
//   aim 2  the two low corners, with a hand's scatter
//   aim 3  anywhere in the mouth, with a hand's scatter
// at the keeper's form for a goal count of 0 (none of the rise) and of the
// rise's full count. The figure to read is the counter goal_rate.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "content/Bot.h"
#include "content/KeeperForm.h"
#include "content/MatchTuning.h"
#include "content/Scenes.h"
#include "game/ClassWideState.h"
#include "game/managers/GameManager.h"
#include "game/misc/Bola.h"
#include "game/misc/Goleiro.h"
#include "platform/core/Random.h"
#include "support/HeadlessDriver.h"

namespace {
namespace t = content::tuning;

constexpr int kKicks = 300;
// A hand's release lands around where it meant to: about 0.25 m on the goal
// plane either way, some 15 px at 1280x800.
constexpr float kHandScatter = 0.25f;

void BM_GoalRate(benchmark::State& state) {
    const int aim = static_cast<int>(state.range(0));
    const int goalsHeld = static_cast<int>(state.range(1));
    for (auto _ : state) {
        zalvora::ResetClassWideState();
        platform::Random::Seed(11);
        testing_support::DriverOptions options;
        options.persistentStore = false;
        testing_support::HeadlessDriver driver(options);
        content::RegisterScenes(driver.engine());
        content::PlayDirectly(driver.engine(), zalvora::ModoDeJogo::POR_TEMPO);
        driver.Step();
        auto& gm = *zalvora::GameManager::GetInstance();
        gm.goleiro->GetComponent<content::KeeperForm>()->golsFixos = goalsHeld;

        // The project's own draws, not the standard distributions: the table
        // must come out the same with every C++ library.
        std::mt19937 rng(5);
        auto coin = [](std::mt19937& g) { return platform::UniformInt(g, 0, 1); };
        auto unit = [](std::mt19937& g) { return platform::UniformFloat(g, 0.0f, 1.0f); };
        auto hand = [](std::mt19937& g) {  // Box-Muller, σ = kHandScatter
            const float u1 = platform::UniformFloatClosed(g, 1e-7f, 1.0f), u2 = platform::UniformFloat(g, 0.0f, 1.0f);
            return kHandScatter * std::sqrt(-2.0f * std::log(u1)) * std::cos(6.2831853f * u2);
        };
        const float cornerX = t::kGoalHalfWidth - 0.45f, highY = t::kGoalHeight - 0.4f, lowY = 0.4f;
        content::Bot bot(driver.engine(), 3);
        bot.chooseTarget = [&]() -> glm::vec3 {
            const float side = coin(rng) ? 1.0f : -1.0f;
            glm::vec3 p{0.0f};
            switch (aim) {
                case 0: p = {side * cornerX, coin(rng) ? highY : lowY, 0}; break;
                case 1: p = {(unit(rng) * 2 - 1) * t::kGoalHalfWidth / 3, 0.3f + unit(rng) * (t::kGoalHeight - 0.6f), 0};
                    return p;  // the middle needs no precision
                case 2: p = {side * cornerX, lowY, 0}; break;
                default: p = {(unit(rng) * 2 - 1) * cornerX, lowY + unit(rng) * (highY - lowY), 0}; break;
            }
            return p + glm::vec3(hand(rng), hand(rng), 0);
        };
        int goals = 0, saved = 0;
        bot.onOutcome = [&](content::KickOutcome o) {
            goals += o == content::KickOutcome::Goal;
            saved += o == content::KickOutcome::Saved;
        };
        for (int frame = 0; frame < kKicks * 600 && static_cast<int>(bot.outcomes().size()) < kKicks; ++frame) {
            gm.tmpRestante = 1000;
            bot.BeforeFrame();
            driver.Step();
            bot.AfterFrame();
        }
        if (static_cast<int>(bot.outcomes().size()) < kKicks) {
            state.SkipWithError("the bot did not finish its kicks");
            break;
        }
        state.counters["goal_rate"] = static_cast<double>(goals) / kKicks;
        state.counters["saved_rate"] = static_cast<double>(saved) / kKicks;
    }
    zalvora::ResetClassWideState();
}
BENCHMARK(BM_GoalRate)
    ->ArgNames({"aim", "goals"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, t::kKeeperRiseFullAtGoals}})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
