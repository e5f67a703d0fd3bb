// Fuzz entry for the two stored records: any text under "pij" and under
// "placares" must load (or be refused, kept aside and logged) without a
// crash, a hang or a sanitizer report. Built for libFuzzer by the clang
// build in scripts/test.sh, and replayed over the seed corpus by an
// ordinary test (corpus_replay_test.cpp).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "game/ClassWideState.h"
#include "game/PlayerInfo.h"
#include "game/social/PlacaresManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace {

// One engine with a memory store for the whole run; every input starts
// from a clean store and fresh class-wide state.
platform::Engine& TheEngine() {
    static std::unique_ptr<platform::Engine> engine = [] {
        platform::Log::SetStderr(false);
        platform::EngineConfig config;
        config.logToStderr = false;
        return std::make_unique<platform::Engine>(config);
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::KeyValueStore& store = TheEngine().store();
    const std::string text(reinterpret_cast<const char*>(data), size);
    store.DeleteAll();
    zalvora::ResetClassWideState();
    store.SetString("pij", text);
    const auto record = zalvora::PlayerInfo::GetNewInstance();
    record->Salvar();  // and the fresh text it writes reads back
    zalvora::PlayerInfo::GetNewInstance();

    store.SetString("placares", text);
    const auto board = zalvora::PlacaresManager::GetInstance();
    board->GetPlacaresPorModo(zalvora::ModoDeJogo::NORMAL);
    board->SalvarPlacar(zalvora::Placar(zalvora::ModoDeJogo::POR_TEMPO, text.substr(0, 20), 3, "d"));
    zalvora::ResetClassWideState();
    return 0;
}
