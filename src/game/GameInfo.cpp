#include "game/GameInfo.h"

#include <cstdint>

#include "game/BuildSettings.h"
#include "game/ClassWideState.h"
#include "game/helpers/DetectAndroidTV.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineModule.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace zalvora {

bool GameInfo::tecladoComoGamepad = false;

namespace {
const ClassWideReset kReset{&GameInfo::ResetClassWide};
}  // namespace

// Watches the keyboard every frame once anyone has asked, so that a key
// touched or a press made in a frame nobody asks still switches. A frame's
// keys are read once: they do not change within it.
struct TecladoComoGamepadWatch : platform::EngineModule {
    std::uint64_t lido = ~std::uint64_t{0};  // the frame whose keys were read
    void Ler() {
        lido = platform::Time::frameCount();
        GameInfo::AtualizarTeclado();
    }
    void AfterPhysics() override { Ler(); }
};

void GameInfo::ResetClassWide() { tecladoComoGamepad = false; }

void GameInfo::AtualizarTeclado() {
    using platform::Input;
    using platform::Key;
    if (Input::GetMouseButtonDown(0)) tecladoComoGamepad = false;
    for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::A, Key::D, Key::S, Key::W})
        if (Input::GetKey(k) || Input::GetKeyDown(k)) tecladoComoGamepad = true;
}

PlataformaAndroid GameInfo::GetPlataformaAndroid() { return BuildSettings::kPlataformaAndroid; }

bool GameInfo::UsandoGamepad() {
    platform::Engine* e = platform::Engine::Current();
    if (!e) return false;
    auto& watch = e->GetModule<TecladoComoGamepadWatch>();
    if (watch.lido != platform::Time::frameCount()) watch.Ler();
    // A TV box has no touch screen: its remote is played like a controller
    // from the first frame, before any of its keys is pressed.
    return tecladoComoGamepad || RodandoEmTV() || !platform::Input::GetJoystickNames().empty();
}

bool GameInfo::RodandoEmTV() { return DetectAndroidTV::AndroidTV(); }

}  // namespace zalvora
