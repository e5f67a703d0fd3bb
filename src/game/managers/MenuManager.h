#pragma once
// The main menu over the match view: the main panel (play, leaderboards,
// instructions, settings, quit), the mode selection, the instructions, the
// settings area with its credits page, and the leaderboard screen. Choosing
// a mode fades the menu out, runs the match intro and removes the menu;
// quitting waits two frames; the back key closes the open sub-panel.
#include "game/ModoDeJogo.h"
#include "game/interface/TelaPlacares.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"


namespace zalvora {

class GameManager;

class MenuManager final : public platform::Component {
public:
    platform::Ref<GameManager> gameManager;
    platform::Ref<platform::CanvasGroup> mPrincipalCG;
    platform::Ref<platform::SceneObject> panelMenuPrincipal;
    platform::Ref<platform::SceneObject> panelOpcoesGeral;
    platform::Ref<platform::SceneObject> panelOpcoes;
    platform::Ref<platform::SceneObject> panelMenuInGame;
    platform::Ref<TelaPlacares> panelPlacares;
    platform::Ref<platform::SceneObject> panelInstrucoes;
    platform::Ref<platform::SceneObject> panelCreditos;
    platform::Ref<platform::SceneObject> panelSelecaoModo;
    platform::Ref<platform::Button> btVerPlacares;
    platform::Ref<platform::SceneObject> btPause;
    platform::Ref<platform::Button> btJogar;
    platform::Ref<platform::Text> lbJogar, lbSair, lbInstrucoes, lbPlacares;
    platform::Ref<platform::Text> lbPModoJogo, lbBtVoltarPMJ, lbNormal, lbTempo;
    platform::Ref<platform::Text> lbPnInstrucoes, lbBtVoltarPnInstrucoes;
    platform::Ref<platform::Button> btVoltarPnInstrucoes;
    platform::Ref<platform::Text> textoInstrucoes;
    platform::Ref<platform::Button> btModoNormal;
    platform::Ref<platform::Button> btVoltarOpcoes;
    platform::Ref<platform::Button> btInstrucoes;
    // This game's settings button shows its caption too.
    platform::Ref<platform::Text> lbConfiguracoes;

    static platform::Ref<MenuManager> instance;
    static MenuManager* GetInstance() { return instance.Get(); }
    // A live menu is quitting (the overlay refuses to pause then).
    static bool EstaSaindo();
    static void ResetClassWide() { instance.Reset(); }

    void Jogar(ModoDeJogo modoDeJogo);
    void SairDoJogo();
    void ToggleSelecaoDeModo(bool vl);
    void ToggleInstrucoes(bool abrir);
    void ToggleConfiguracoes(bool abrir);
    void ToggleCreditos(bool abrir);
    void TogglePlacares(bool abrir);

    bool IniciandoPartida() const { return iniciandoPartida; }

    void Start() override;
    void Update() override;

private:
    void AtualizarTextos();
    void ToggleMenuPrincipal(bool abrir);
    void FecharPlacares() { TogglePlacares(false); }
    platform::Sequence IniciarPartida();
    platform::Sequence Sair();

    bool saindo = false;
    bool iniciandoPartida = false;
    platform::ListenerId ouvintePlacares_ = 0;
};

}  // namespace zalvora
