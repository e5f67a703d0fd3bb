/*
 * Keeps one shared options object, built on first request, and pushes its audio and economy
 * settings into the engine as they are set. Saving goes through the player record, whose creation
 * can replace that object.
 */
#include "game/Opcoes.h"

#include "game/ClassWideState.h"
#include "game/PlayerInfo.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Application.h"

namespace zalvora {

std::shared_ptr<Opcoes> Opcoes::opcoes;

namespace {
const ClassWideReset kReset{&Opcoes::ResetClassWide};
}

// Volume and frame rate stay as they were until the next record is built.
void Opcoes::ResetClassWide() { opcoes.reset(); }

// Audio and economy go through their setters, so building a record already changes the engine: the
// defaults give volume 1.0 and 60 frames.
Opcoes::Opcoes(bool _s, bool _n, bool _a, bool _v, bool _me) : social(_s), narracao(_n), vibrar(_v) {
    SetAudio(_a);
    SetModoEconomico(_me);
}

std::shared_ptr<Opcoes> Opcoes::GetInstance() {
    if (!opcoes) opcoes = std::shared_ptr<Opcoes>(new Opcoes(false, true, true, true, false));
    return opcoes;
}

std::shared_ptr<Opcoes> Opcoes::NewInstance(bool _s, bool _n, bool _a, bool _v, bool _me) {
    opcoes = std::shared_ptr<Opcoes>(new Opcoes(_s, _n, _a, _v, _me));
    return opcoes;
}

void Opcoes::SetAudio(bool _vl) {
    audio = _vl;
    platform::AudioListener::SetVolume(_vl ? 1.0f : 0.0f);
}

void Opcoes::SetModoEconomico(bool _vl) {
    modoEconomico = _vl;
    platform::Application::SetTargetFrameRate(_vl ? 30 : 60);
}

void Opcoes::SalvarAlteracoes() {
    // With no player record yet, creating one loads the stored options over
    // the live ones; the changes being saved must win over that copy.
    const auto vivas = opcoes;
    auto registro = PlayerInfo::GetInstance();
    if (vivas && opcoes != vivas) {
        opcoes = vivas;
        // The replacing object's constructor applied its own volume and frame rate, so the
        // restored values are applied again.
        vivas->SetAudio(vivas->audio);
        vivas->SetModoEconomico(vivas->modoEconomico);
    }
    registro->Salvar();
}

}  // namespace zalvora
