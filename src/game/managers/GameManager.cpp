/*
 * Runs a match as per-frame checks that start sequences. Update waits for a kick and reports a
 * goal or a miss; the outcome keeps temNovoChute or errouChute set until NovoChute resets ball and
 * keeper, so one kick is not judged twice. GameOver either opens the revive panel or ends the
 * match and saves. Closing a rewarded video only raises a flag, which LateUpdate turns into extra
 * kicks or a cancelled revive. The static members outlive scene loads, and jogando tells Start
 * whether to skip the intro.
 */
#include "game/managers/GameManager.h"

#include <cmath>

#include "game/ClassWideState.h"
#include "game/GameInfo.h"
#include "game/HUD.h"
#include "game/PlayerInfo.h"
#include "game/ads/AnunciosHelper.h"
#include "game/helpers/SonsUIHelper.h"
#include "game/misc/Bola.h"
#include "game/misc/Goleiro.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace zalvora {

bool GameManager::jogando = false;
bool GameManager::primeiroChute = true;
glm::vec3 GameManager::posicaoDoGol{0.0f};
platform::Ref<GameManager> GameManager::instance;
bool GameManager::inicializado = false;
ModoDeJogo GameManager::modoDeJogo = ModoDeJogo::NORMAL;

namespace {
const ClassWideReset kReset{&GameManager::ResetClassWide};
}

void GameManager::ResetClassWide() {
    jogando = false;
    primeiroChute = true;
    posicaoDoGol = glm::vec3(0.0f);
    instance.Reset();
    inicializado = false;
    modoDeJogo = ModoDeJogo::NORMAL;
}

bool GameManager::FoiGameOver() {
    GameManager* gm = instance.Get();
    return gm && gm->gameOver;
}

// ---- steps ---------------------------------------------------------------------

void GameManager::Awake() {
    primeiroChute = true;
    instance = this;
    // The flag stays set after the first load, so a reload such as NovoJogo's asks for new player
    // info.
    if (inicializado) PlayerInfo::GetNewInstance();
    else inicializado = true;
}

void GameManager::Start() {
    audioSrc = GetComponent<platform::AudioSource>();
    if (jogando) {
        // A replay: no menu, no intro.
        if (platform::Transform* cam = cameraDeJogo.Get()) {
            // Only y, z and the x angle jump to their final values; the rest stays as the scene
            // set it, just as in the intro.
            const glm::vec3 p = cam->position();
            cam->SetPosition({p.x, posFinalDaCamera.y, posFinalDaCamera.z});
            const glm::vec3 e = cam->eulerAngles();
            cam->SetEulerAngles({rotFinalDaCamera.x, e.y, e.z});
        }
        MostrarMiraSeGamepad();
        ArmarRelogio();
        if (trilhaSonora) trilhaSonora->Play();
    }
    if (gol) posicaoDoGol = gol->transform().position();
    if (audioSrc) {
        audioSrc->clip = somDeAbertura;
        audioSrc->Play();
    }
}

void GameManager::Update() {
    const float delta = platform::Time::deltaTime();
    if (delayRetornandoRewarded > 0) delayRetornandoRewarded -= delta;

    // The clock stands still while primeiroChute is set. At zero it lets a kick in flight finish,
    // and that kick's own sequence then ends the match.
    if (modoDeJogo == ModoDeJogo::POR_TEMPO && !gameOver && relogioPronto && !primeiroChute) {
        if (tmpRestante > 0) tmpRestante -= delta;
        else if (!(bola && bola->Chutou())) GameOver();
    }

    if (PanelReviverAtivo()) return;

    // gameOver is set from several paths, so the closing sound starts here, and tocouSomGameOver
    // limits it to once.
    if (gameOver && !tocouSomGameOver) {
        if (trilhaSonora) trilhaSonora->Stop();
        tocouSomGameOver = true;
        if (audioSrc) {
            audioSrc->clip = somGameOver;
            audioSrc->pitch = 1.2f;
            audioSrc->Play();
        }
    }

    Bola* b = bola.Get();
    // Any of the last three flags means that this kick has been judged already or that the match
    // is over.
    if (!b || !b->Chutou() || gameOver || temNovoChute || errouChute) return;
    if (b->PerdeuRumo()) {
        ErrouChute();
        return;
    }
    const glm::vec3 pos = b->transform().position();
    // The ball is judged once it is past the goal plane, towards smaller z: inside the goal's box
    // it is a goal, otherwise a miss. A goal object without a collider gives a miss.
    if (gol && pos.z < gol->transform().position().z) {
        const platform::Collider* c = gol->GetComponent<platform::Collider>();
        if (c && c->bounds().Contains(pos)) Gol();
        else ErrouChute();
    }
}

void GameManager::LateUpdate() {
    // Handles the closed video here rather than inside the ad callback; the flag is cleared first
    // so that it is handled once.
    if (!retornouDoRewarded) return;
    retornouDoRewarded = false;
    AnunciosHelper* ads = AnunciosHelper::GetInstance();
    if (ads && ads->TemRecompensa(TipoAnuncioRewarded::REVIVER)) CompletouRewarded();
    else CancelarReward();
    if (hud) hud->OcultarPanelReviver();
}

void GameManager::OnDestroy() {
    // A video still on screen must not call into a controller that is gone.
    if (ouvinteRewarded_)
        if (AnunciosHelper* ads = AnunciosHelper::GetInstance()) ads->AoFecharRewarded.RemoveListener(ouvinteRewarded_);
    ouvinteRewarded_ = 0;
}

// ---- the intro -----------------------------------------------------------------

platform::Sequence GameManager::IniciarJogo() {
    if (trilhaSonora) trilhaSonora->Play();
    float difPos = 1, difY = 1, difRot = 1;
    while (cameraDeJogo && cameraDeJogo->position().z > posFinalDaCamera.z) {
        platform::Transform& cam = *cameraDeJogo;
        const glm::vec3 e = cam.eulerAngles();
        // The gap is measured anew each frame until it is 0.025 or less. From then on the step
        // speed stays fixed, so the camera passes its target in about a third of a second instead
        // of creeping towards it without end.
        if (difPos > 0.025f) {
            difPos = cam.position().z - posFinalDaCamera.z;
            difY = cam.position().y - posFinalDaCamera.y;
            difRot = e.x - rotFinalDaCamera.x;  // plain difference, no wrap-around
        }
        const float delta = platform::Time::deltaTime();
        const glm::vec3 p = cam.position();
        // Covers 3 * delta of the gap: 10 units away with a frame of 0.02 s, the camera moves 0.6.
        cam.SetPosition({p.x, p.y - difY * 3 * delta, p.z - difPos * 3 * delta});
        cam.SetEulerAngles({e.x - difRot * 3 * delta, e.y, e.z});
        co_await platform::EndOfFrame();
    }
    MostrarMiraSeGamepad();
    ArmarRelogio();
    // Set only after the intro, so a reload from here on takes the replay path in Start.
    jogando = true;
}

void GameManager::MostrarMiraSeGamepad() {
    if (!GameInfo::UsandoGamepad()) return;
    if (Bola* b = bola.Get())
        if (platform::SceneObject* mira = b->miraUI.Get()) mira->SetActive(true);
}

void GameManager::ArmarRelogio() {
    if (modoDeJogo != ModoDeJogo::POR_TEMPO) return;
    // Until this is set, Update must not read the initial tmpRestante of 0 as time run out.
    relogioPronto = true;
    tmpRestante = static_cast<float>(segundosDoModoTempo);
}

// ---- outcomes ------------------------------------------------------------------

void GameManager::ErrouChute() { StartSequence(ErrouChuteSequencia()); }
void GameManager::Gol() { StartSequence(GolSequencia()); }

platform::Sequence GameManager::ErrouChuteSequencia() {
    if (temNovoChute) co_return;
    errouChute = true;
    if (modoDeJogo == ModoDeJogo::NORMAL) {
        SonsUIHelper::ErrouGol();
        PlayerInfo& p = *PlayerInfo::GetInstance();
        p.ReduzChances();
        if (p.GetChances() <= 0) GameOver();
    } else if (tmpRestante <= 0) {
        GameOver();
    }
    if (gameOver) co_return;
    // Held during the pause, so that Update leaves the old ball alone until NovoChute.
    temNovoChute = true;
    co_await platform::Seconds(1);
    NovoChute();
}

platform::Sequence GameManager::GolSequencia() {
    temNovoChute = true;
    if (hud) hud->FoiGol();
    SonsUIHelper::Gol();
    PlayerInfo::GetInstance()->AddGol();
    co_await platform::Seconds(2);
    // The goal was added before the wait, so one scored as time ran out still counts.
    if (modoDeJogo == ModoDeJogo::POR_TEMPO && tmpRestante <= 0) GameOver();
    if (!gameOver) NovoChute();
}

void GameManager::NovoChute() {
    if (Bola* b = bola.Get()) StartSequence(b->Resetar());
    if (Goleiro* g = goleiro.Get()) StartSequence(g->Resetar());
    temNovoChute = false;
    errouChute = false;
}

void GameManager::GameOver() {
    if (gameOver) return;
    // The ball is disabled even if only the revive is offered; ChutesExtras enables it again.
    if (Bola* b = bola.Get()) b->SetEnabled(false);
    AnunciosHelper* ads = AnunciosHelper::GetInstance();
    // Returns with gameOver still false while the player decides. Only a cancelled revive rules
    // out another offer; a used one does not.
    if (modoDeJogo == ModoDeJogo::NORMAL && ads && ads->TemRewarded(TipoAnuncioRewarded::REVIVER) &&
        !cancelouRewarded) {
        if (hud) hud->MostrarPanelReviver();
        return;
    }
    gameOver = true;
    CalcularPlacares();
}

void GameManager::CalcularPlacares() {
    PlayerInfo& p = *PlayerInfo::GetInstance();
    if (p.GetGols() > p.GetMaxGols()) p.NovoRecorde();
    p.Salvar();
}

// ---- the revive ------------------------------------------------------------------

bool GameManager::PanelReviverAtivo() const {
    const HUD* h = hud.Get();
    const platform::SceneObject* panel = h ? h->panelReviver.Get() : nullptr;
    return panel && panel->activeInHierarchy();
}

void GameManager::VerRewarded() {
    AnunciosHelper* ads = AnunciosHelper::GetInstance();
    if (!ads || !ads->TemRewarded(TipoAnuncioRewarded::REVIVER)) return;
    if (hud) hud->DesativarBotoesReviver();
    // At most one listener is registered at a time, and it is added before the video is shown so
    // that its closing is not missed.
    if (!ouvinteRewarded_) {
        platform::Ref<GameManager> self(this);
        ouvinteRewarded_ = ads->AoFecharRewarded.AddListener([self] {
            if (self) self->FechouRewardedAd();
        });
    }
    ads->ShowRewarded(TipoAnuncioRewarded::REVIVER);
}

void GameManager::FechouRewardedAd() {
    if (AnunciosHelper* ads = AnunciosHelper::GetInstance()) ads->AoFecharRewarded.RemoveListener(ouvinteRewarded_);
    ouvinteRewarded_ = 0;
    retornouDoRewarded = true;
    delayRetornandoRewarded = 3;
}

void GameManager::CompletouRewarded() {
    if (AnunciosHelper* ads = AnunciosHelper::GetInstance()) ads->ConsumirRecompensa();
    ChutesExtras();
}

void GameManager::ChutesExtras() {
    PlayerInfo::GetInstance()->ResetarChutes();
    temNovoChute = true;
    semChutes = false;
    NovoChute();
    if (Bola* b = bola.Get()) b->SetEnabled(true);
}

void GameManager::CancelarReward() {
    if (PanelReviverAtivo() && hud) hud->OcultarPanelReviver();
    // Must be set before GameOver, which could otherwise open the revive panel again instead of
    // ending the match.
    cancelouRewarded = true;
    GameOver();
}

// ---- replay ------------------------------------------------------------------------

void GameManager::NovoJogo() {
    // jogando is left alone, so after a finished intro the reloaded scene starts straight in play.
    gameOver = false;
    platform::SceneManager::LoadScene(platform::SceneManager::GetActiveScene().name);
}

std::int32_t GameManager::GetTempoRestante() const {
    // Rounds up: 0.2 s left reads as 1, and 0 appears only when the time is used up.
    return static_cast<std::int32_t>(std::ceil(tmpRestante));
}

}  // namespace zalvora
