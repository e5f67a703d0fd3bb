/*
 * Records the real ball and keeper while a match is in play, and later loops the takes of its
 * goals on copies. LateUpdate samples the transforms into gravador_ at a fixed rate, watches the
 * goal count and has the recorder keep a take shortly after it rises. Tocar swaps the view through
 * Mostrar, Avancar moves the clock and poses the copies, and Parar swaps back. tocando_ separates
 * the two phases, so nothing is recorded during a replay. Gravar has to run first, which
 * BuildReplayDosGols sees to.
 */
#include "content/ReplayDosGols.h"

#include <cmath>

#include "content/Beach.h"
#include "content/KeeperRig.h"
#include "content/MatchTuning.h"
#include "content/SceneParts.h"
#include "game/PlayerInfo.h"
#include "game/managers/GameManager.h"
#include "game/misc/Bola.h"
#include "platform/core/Time.h"
#include "platform/render/Mesh.h"

namespace content {

namespace t = tuning;
using platform::SceneObject;
using platform::Transform;

// With lengths {2, 3} and a pause of 1 the loop lasts 7: second 9.5 wraps to 2.5, which falls in
// the first goal's slot of 3 and is held at its last picture, 2. Negative lengths, pauses and
// times count as 0.
EscolhaDoReplay EscolherGol(std::span<const float> duracoes, float pausa, float seconds) {
    if (duracoes.empty()) return {};
    pausa = std::max(pausa, 0.f);
    float volta = 0.f;
    for (float d : duracoes) volta += std::max(d, 0.f) + pausa;
    // Without any length or pause there is no loop to wrap, and fmod by 0 would give NaN.
    if (volta <= 0.f) return {0, 0.f};
    float resto = std::fmod(std::max(seconds, 0.f), volta);
    for (std::size_t i = 0; i < duracoes.size(); ++i) {
        const float d = std::max(duracoes[i], 0.f);
        if (resto < d + pausa) return {static_cast<int>(i), std::min(resto, d)};
        resto -= d + pausa;
    }
    // Rounding at the loop's very end: the last goal's last picture.
    return {static_cast<int>(duracoes.size()) - 1, std::max(duracoes.back(), 0.f)};
}

void ReplayDosGols::Gravar(std::vector<platform::Ref<Transform>> reais, std::vector<platform::Ref<Transform>> copias) {
    const int amostras = static_cast<int>(std::lround(t::kReplaySegundos * t::kReplayHertz));
    gravador_.emplace(std::move(reais), amostras, t::kReplayGols);
    refsCopias_ = std::move(copias);
    // The pointers stay null until Tocar looks the references up.
    copias_.assign(refsCopias_.size(), nullptr);
    duracoes_.reserve(static_cast<std::size_t>(t::kReplayGols));
}

void ReplayDosGols::LateUpdate() {
    if (tocando_) {
        // After every update: the ball's own shows its crosshair again
        // whenever it may be kicked, and the replay must not show it.
        if (platform::SceneObject* mira = MiraDoChute()) mira->SetActive(false);
        return;
    }
    // Only a match in play is recorded; the paused one has no time passing.
    if (!gravador_ || !zalvora::GameManager::GetJogando()) return;
    const float delta = platform::Time::deltaTime();
    if (delta <= 0.f) return;

    // A goal is the count going up; its take is kept a little later, so it
    // shows the ball in the net.
    const auto record = zalvora::PlayerInfo::GetInstance();
    const int gols = record ? record->GetGols() : 0;
    // golsVistos_ starts at -1, so the first look just notes the count and goals already there
    // start no take. A count that falls is simply noted as well.
    if (golsVistos_ >= 0 && gols > golsVistos_) restaDepoisDoGol_ = t::kReplayDepoisDoGol;
    golsVistos_ = gols;

    // The take starts a little before the kick, not with the ball's way
    // back to its spot after the one before.
    const zalvora::Bola* b = chute.Get();
    const bool chutou = b && b->Chutou();
    // While a goal waits to be kept the count runs on even if the ball is no longer kicked, since
    // Keep still needs the distance back to that kick.
    if (!chutou && restaDepoisDoGol_ < 0.f) amostrasDoChute_ = -1;
    else if (chutou && amostrasDoChute_ < 0) amostrasDoChute_ = 0;

    const float intervalo = 1.f / t::kReplayHertz;
    acumulado_ += delta;
    // A slow frame yields one sample, not several, and just the remainder is carried over: with an
    // interval of 0.05, 0.12 gathered gives one capture and leaves 0.02.
    if (acumulado_ >= intervalo) {
        gravador_->Capture(platform::Time::time());
        acumulado_ = std::fmod(acumulado_, intervalo);
        if (amostrasDoChute_ >= 0) ++amostrasDoChute_;
    }
    if (restaDepoisDoGol_ >= 0.f) {
        restaDepoisDoGol_ -= delta;
        if (restaDepoisDoGol_ < 0.f) {
            const int antes = static_cast<int>(std::lround(t::kReplayAntesDoChute * t::kReplayHertz));
            // The length is counted back from now in samples: 40 since the kick and 10 before it
            // ask for 50. With no kick seen, -1 is passed on instead.
            gravador_->Keep(amostrasDoChute_ < 0 ? -1 : amostrasDoChute_ + antes);
            amostrasDoChute_ = -1;
        }
    }
}

// A second call while playing leaves the loop where it is. tocando_ must be set before Avancar,
// which otherwise returns at once; its step of 0 poses the copies on the first picture straight
// away.
bool ReplayDosGols::Tocar() {
    if (tocando_) return true;
    if (GolsGuardados() == 0) return false;
    for (std::size_t i = 0; i < refsCopias_.size(); ++i) copias_[i] = refsCopias_[i].Get();
    duracoes_.clear();
    for (int g = 0; g < gravador_->takeCount(); ++g) duracoes_.push_back(gravador_->duration(g));
    tocando_ = true;
    relogio_ = 0.f;
    Mostrar(true);
    Avancar(0.f);
    return true;
}

// The caller drives the clock, as LateUpdate does not move it. relogio_ just grows, and
// EscolherGol wraps it into the loop.
void ReplayDosGols::Avancar(float delta) {
    if (!tocando_) return;
    relogio_ += std::max(delta, 0.f);
    atual_ = EscolherGol(duracoes_, t::kReplayPausa, relogio_);
    gravador_->Apply(atual_.gol, atual_.segundos, copias_);
}

void ReplayDosGols::Parar() {
    // Without this test a Parar with no replay running, as from OnDestroy, would set the crosshair
    // from a state that was not saved for it.
    if (!tocando_) return;
    tocando_ = false;
    atual_ = {};
    Mostrar(false);
}

// Null when the ball or its crosshair is gone, so callers test the result.
platform::SceneObject* ReplayDosGols::MiraDoChute() const {
    const zalvora::Bola* b = chute.Get();
    return b ? b->miraUI.Get() : nullptr;
}

// Hides the real ones by their renderers and leaves the objects themselves active. The true call
// saves each switch and the false call restores it, so the two must come in pairs: a second true
// in a row would save the hidden state as the original.
void ReplayDosGols::Mostrar(bool replay) {
    if (replay) {
        escondidos_.clear();
        for (SceneObject* o : {bola.Get(), goleiro.Get()}) {
            if (!o) continue;
            for (platform::MeshRenderer* r : o->GetComponentsInChildren<platform::MeshRenderer>(true)) {
                escondidos_.emplace_back(r, r->enabled());
                r->SetEnabled(false);
            }
        }
    } else {
        for (auto& [r, ligado] : escondidos_)
            if (r) r->SetEnabled(ligado);
        escondidos_.clear();
    }
    if (platform::SceneObject* mira = MiraDoChute()) {
        if (replay) {
            miraEstavaAtiva_ = mira->activeSelf();
            mira->SetActive(false);
        } else {
            mira->SetActive(miraEstavaAtiva_);
        }
    }
    if (bolaReplay) bolaReplay->SetActive(replay);
    if (goleiroReplay) goleiroReplay->SetActive(replay);
    // The side camera first, so that there is always a camera to draw with.
    if (cameraReplay) cameraReplay->SetEnabled(replay);
    if (cameraDoJogo) cameraDoJogo->SetEnabled(!replay);
}

ReplayDosGols& BuildReplayDosGols(zalvora::Bola& chute, SceneObject& goleiro, platform::Camera& cameraDoJogo) {
    SceneObject& bola = chute.sceneObject();
    SceneObject& o = SceneObject::Create("ReplayDosGols");
    auto& replay = o.AddComponent<ReplayDosGols>();

    SceneObject& bolaCopia = SceneObject::Create("BolaReplay");
    auto& r = Draw(bolaCopia, platform::Mesh::Sphere(t::kBallRadius, 20, 14), {1, 1, 1, 1}, MatchBallTexture());
    r.castBlobShadow = true;
    r.blobShadowRadius = t::kBallRadius * 1.4f;

    SceneObject& goleiroCopia = SceneObject::Create("GoleiroReplay");
    const KeeperLook copia = BuildKeeperLook(goleiroCopia);
    // The real keeper's bones, by the names the copy gives them.
    auto osso = [&](const char* nome) -> Transform* {
        // A bone that is not found gives null but keeps its place, so the two lists below still
        // match entry by entry.
        SceneObject* b = goleiro.FindChild(nome);
        return b ? &b->transform() : nullptr;
    };
    replay.Gravar({&bola.transform(), &goleiro.transform(), osso("corpo"), osso("coluna"), osso("ombroEsquerdo"),
                   osso("ombroDireito")},
                  {&bolaCopia.transform(), &goleiroCopia.transform(), copia.corpo, copia.coluna, copia.ombroEsquerdo,
                   copia.ombroDireito});

    SceneObject& cam = SceneObject::Create("CameraReplay");
    cam.transform().SetPosition(t::kReplayCameraPosition);
    // Turns the view direction into pitch and yaw: (0, -0.6, 0.8) gives a pitch of about 37
    // degrees, looking down, and a yaw of 0, while (1, 0, 0) gives a yaw of 90.
    const glm::vec3 d = glm::normalize(t::kReplayCameraAlvo - t::kReplayCameraPosition);
    cam.transform().SetEulerAngles(
        {glm::degrees(std::asin(-d.y)), glm::degrees(std::atan2(d.x, d.z)), 0.f});
    auto& c = cam.AddComponent<platform::Camera>();
    c.SetFieldOfView(t::kReplayCameraFieldOfView);
    c.SetFarClipPlane(cameraDoJogo.farClipPlane());
    c.SetBackgroundColor(cameraDoJogo.backgroundColor());
    c.SetClear(platform::CameraClear::SolidColor);  // the backdrop is built for the match's view
    // Off until Mostrar turns it on, so the match's camera keeps the picture.
    c.SetEnabled(false);

    replay.chute = &chute;
    replay.bola = &bola;
    replay.goleiro = &goleiro;
    replay.cameraDoJogo = &cameraDoJogo;
    replay.bolaReplay = &bolaCopia;
    replay.goleiroReplay = &goleiroCopia;
    replay.cameraReplay = &c;
    bolaCopia.SetActive(false);
    goleiroCopia.SetActive(false);
    return replay;
}

}  // namespace content
