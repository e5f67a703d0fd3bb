#pragma once
// The overlay over the match: the goal count and the five attempt markers
// (immediate-mode GUI, in the virtual resolution of GUIRects), the
// time-trial clock, the pause menu and the pause itself (time scale 0, ball
// disabled), the revive panel, the entrance of the game-over panel with its
// counting goal total, the sliding goal text, and the full-screen black
// fades at the scene's start and when the player leaves a match (always by
// reloading the scene: to play again or to go to the menu).
#include <cstdint>
#include <memory>
#include <string>

#include "game/managers/TelaGameOverManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Graphic.h"

namespace zalvora {

class Bola;
class GameManager;
class GUIRects;
class PlayerInfo;

class HUD final : public platform::Component {
public:
    platform::Ref<platform::CanvasScaler> canvasScaler;
    platform::Ref<GameManager> gameManager;
    std::shared_ptr<PlayerInfo> playerInfo;
    std::shared_ptr<platform::GUISkin> guiSkin;
    platform::Ref<platform::SceneObject> panelMenuPausa;
    platform::Ref<platform::SceneObject> panelMenuInGame;
    platform::Ref<platform::SceneObject> lbBtPause;
    platform::Ref<platform::SceneObject> lbBtRetomar;
    platform::Ref<platform::SceneObject> btVoltarMenu;  // one of the overlay's fields; nothing uses or fills it
    platform::Ref<platform::SceneObject> btRetomarJogo;
    platform::Ref<platform::SceneObject> panelGameOver;
    platform::Ref<platform::CanvasGroup> gameOverCanvasGroup;
    platform::Ref<platform::SceneObject> panelHUDporTempo;
    platform::Ref<platform::Text> lbTempoRestante;
    platform::Ref<platform::Button> btConquistas;       // one of the overlay's fields; nothing uses or fills it
    platform::Ref<platform::Button> btJogarDeNovo;
    platform::Ref<platform::Text> lbGolsFinal;
    platform::Ref<TelaGameOverManager> telaGameOver;
    platform::Ref<platform::Text> lbRecomecar;
    platform::Ref<platform::Text> lbContinuar;
    platform::Ref<platform::Text> lbPausado;
    platform::Ref<platform::Text> lbGol;
    platform::Ref<platform::SceneObject> panelReviver;
    platform::Ref<platform::Button> btSimReviver;
    platform::Ref<platform::Button> btNaoReviver;
    platform::Ref<platform::Text> lbBtSimReviver;
    platform::Ref<platform::Text> lbBtNaoReviver;
    platform::Ref<platform::Text> lbReviver;
    platform::Ref<Bola> scriptBola;
    float alfaFade = 0;
    std::shared_ptr<GUIRects> guiRects;
    float alfaPrimeiroChute = 0;
    bool inicouTelaGameOver = false;
    std::int32_t golsDisplay = 0;
    bool hudPronto = false;
    bool saindo = false;
    bool jogoEmPausa = false;
    // The pause button of the in-match panel (the menu shows and hides the
    // same one): shown when the display is ready, unless a gamepad plays.
    platform::Ref<platform::SceneObject> btPause;
    // The caption of the pause menu's way back to the main menu.
    platform::Ref<platform::Text> lbBtVoltarMenu;

    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnApplicationPause(bool paused) override;

    void MostrarPanelReviver();
    void OcultarPanelReviver();
    void DesativarBotoesReviver();
    void PauseToggle();
    bool JogoEmPausa() const { return jogoEmPausa; }
    void Replay(bool som);
    void CarregarMenuPrincipal(bool som);
    void ClickBotaoReplay();
    void ClickBotaoMenu();
    void SomDoBotao();
    // At each goal: the goal text slides across.
    void FoiGol();

    // The clock's text for a number of seconds left: "mm:ss".
    static std::string TextoRelogio(std::int32_t segundos);

private:
    platform::Sequence DelayInicial();
    platform::Sequence FadeOut();
    platform::Sequence FadeInTutorial();
    platform::Sequence AnimarGameOver();
    platform::Sequence AnimarTextoGol();
    platform::Sequence SairDoGameOver();
    void AtualizarTextos();
    void DesenharDisplay();
    void RecarregarCena();
    bool Acabou() const;
    bool PanelReviverAtivo() const;
    // The layout and the scaler weight follow a change of screen size.
    void SeguirTela();

    bool fadeInTutorialIniciado_ = false;
    float pesoDaCena_ = 0;
    int telaW_ = 0, telaH_ = 0;
    platform::SequenceHandle textoGol_;
    // The clock's last text and its seconds.
    std::int32_t relogioSegundos_ = 0;
    std::string relogioTexto_;
};

}  // namespace zalvora
