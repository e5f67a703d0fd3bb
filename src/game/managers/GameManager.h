#pragma once
// The match controller: brings the camera to the goal, judges each kick
// (goal or miss against the goal plane and the goal's box), counts attempts,
// runs the time-trial clock, ends the match (offering the revive first in
// NORMAL mode), saves the record and restarts a match by reloading the scene.
#include <memory>

#include <glm/glm.hpp>

#include "game/ModoDeJogo.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"

namespace zalvora {

class Bola;
class Goleiro;
class HUD;

class GameManager final : public platform::Component {
public:
    // Scene values and state, in the order the match relies on.
    platform::Ref<Bola> bola;
    platform::Ref<Goleiro> goleiro;
    std::int32_t segundosDoModoTempo = 90;
    platform::Ref<HUD> hud;
    bool relogioPronto = false;
    float tmpRestante = 0;
    bool gameOver = false;
    bool checandoBola = false;
    bool temNovoChute = false;
    bool errouChute = false;
    bool semChutes = false;
    platform::Ref<platform::AudioSource> audioSrc;
    bool tocouSomGameOver = false;
    bool msgSair = false;
    bool cancelouRewarded = false;
    bool retornouDoRewarded = false;
    float delayRetornandoRewarded = 0;
    platform::Ref<platform::Transform> cameraDeJogo;
    glm::vec3 posFinalDaCamera{0.0f};
    glm::vec3 rotFinalDaCamera{0.0f};
    platform::Ref<platform::SceneObject> gol;
    std::shared_ptr<const platform::AudioClip> somDeAbertura;
    std::shared_ptr<const platform::AudioClip> somGameOver;
    platform::Ref<platform::AudioSource> trilhaSonora;
    std::int32_t minimoGolsParaVideoAd = 8;

    // Class-wide: lives for the process, across scene loads.
    static bool jogando;
    static bool primeiroChute;
    static glm::vec3 posicaoDoGol;
    static platform::Ref<GameManager> instance;
    static bool inicializado;
    static ModoDeJogo modoDeJogo;

    static GameManager* GetInstance() { return instance.Get(); }
    static bool FoiGameOver();
    static bool GetJogando() { return jogando; }
    static void SetJogando(bool vl) { jogando = vl; }
    static ModoDeJogo GetModoDeJogo() { return modoDeJogo; }
    static void SetModoDeJogo(ModoDeJogo modo) { modoDeJogo = modo; }
    static glm::vec3 GetPosicaoDoGol() { return posicaoDoGol; }
    static void ResetClassWide();

    platform::Sequence IniciarJogo();
    void NovoJogo();
    std::int32_t GetTempoRestante() const;
    float GetDelayRetornandoRewarded() const { return delayRetornandoRewarded; }
    bool Acabou() const { return gameOver; }
    bool SemChutes() const { return semChutes; }
    void VerRewarded();
    void CancelarReward();
    void EfetivarGameOver() { GameOver(); }
    void EfetivarChutesExtras() { ChutesExtras(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ErrouChute();
    void Gol();
    platform::Sequence ErrouChuteSequencia();
    platform::Sequence GolSequencia();
    void NovoChute();
    void ChutesExtras();
    void GameOver();
    void CompletouRewarded();
    void FechouRewardedAd();
    void CalcularPlacares();
    void AcabaramOsChutes() { semChutes = true; }
    bool PanelReviverAtivo() const;
    void MostrarMiraSeGamepad();
    void ArmarRelogio();

    platform::ListenerId ouvinteRewarded_ = 0;
};

}  // namespace zalvora
