/*
 * Switches the menu's panels, writes their texts and hands over to the match. A toggle opens one
 * page and hides the one it came from, and several of them also move a gamepad's focus to a button
 * of the new page. Jogar stores the mode and starts IniciarPartida, which fades the menu, waits
 * for GameManager's intro and then destroys this object. Once iniciandoPartida is set, further
 * starts and the back key are ignored.
 */
#include "game/managers/MenuManager.h"

#include "game/ClassWideState.h"
#include "game/GameInfo.h"
#include "game/Opcoes.h"
#include "game/ads/AnunciosHelper.h"
#include "game/helpers/DetectAndroidTV.h"
#include "game/helpers/SonsUIHelper.h"
#include "game/helpers/TextosHelper.h"
#include "game/managers/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace zalvora {

platform::Ref<MenuManager> MenuManager::instance;

namespace {
const ClassWideReset kReset{&MenuManager::ResetClassWide};

// A panel that is not set is skipped, so callers need no check of their own.
void Show(const platform::Ref<platform::SceneObject>& panel, bool on) {
    if (platform::SceneObject* p = panel.Get()) p->SetActive(on);
}
bool Open(const platform::Ref<platform::SceneObject>& panel) { return panel && panel->activeSelf(); }
void FocusIfGamepad(const platform::Ref<platform::Button>& button) {
    if (!GameInfo::UsandoGamepad()) return;
    if (platform::Button* b = button.Get()) b->Select();
}
}  // namespace

bool MenuManager::EstaSaindo() {
    MenuManager* m = instance.Get();
    return m && m->saindo;
}

void MenuManager::Start() {
    instance = this;
    // On a replay jogando is still set from the match before, so the menu stays hidden.
    if (GameManager::GetJogando()) Show(panelMenuPrincipal, false);
    // The menu comes up showing its choice: with a controller or a remote,
    // Play has the focus from the first frame, so select acts at once.
    else if (Open(panelMenuPrincipal)) FocusIfGamepad(btJogar);
    if (DetectAndroidTV::AndroidTV()) Show(btPause, false);
    // Requested only when none is ready; GameManager offers the revive only if a video is there at
    // the end of the match.
    if (AnunciosHelper* ads = AnunciosHelper::GetInstance())
        if (!ads->TemRewarded(TipoAnuncioRewarded::REVIVER)) ads->RequestRewarded(TipoAnuncioRewarded::REVIVER);
    AtualizarTextos();
}

void MenuManager::AtualizarTextos() {
    TextosHelper::SetTexto(lbInstrucoes, Textos::INSTRUCOES);
    TextosHelper::SetTexto(lbJogar, Textos::JOGAR);
    TextosHelper::SetTexto(lbPlacares, Textos::PLACARES);
    TextosHelper::SetTexto(lbSair, Textos::SAIR);
    TextosHelper::SetTexto(lbConfiguracoes, Textos::CONFIGURACOES);
    TextosHelper::SetTexto(lbTempo, Textos::POR_TEMPO);
    TextosHelper::SetTexto(lbNormal, Textos::NORMAL);
    TextosHelper::SetTexto(lbPModoJogo, Textos::SELECIONAR_MODO);
    TextosHelper::SetTexto(lbBtVoltarPMJ, Textos::VOLTAR);
    // Copies a label written above, so lbInstrucoes must come first, as must lbBtVoltarPMJ for the
    // next line. Without the source label the text is empty.
    TextosHelper::SetTexto(lbPnInstrucoes, lbInstrucoes ? lbInstrucoes->text : std::string());
    TextosHelper::SetTexto(lbBtVoltarPnInstrucoes, lbBtVoltarPMJ ? lbBtVoltarPMJ->text : std::string());
    TextosHelper::SetTexto(textoInstrucoes, Textos::TXT_COMO_JOGAR);
}

void MenuManager::ToggleMenuPrincipal(bool abrir) {
    Show(panelMenuPrincipal, abrir);
    if (abrir) FocusIfGamepad(btJogar);
}

void MenuManager::ToggleSelecaoDeModo(bool vl) {
    // On the way back this reopens the main panel and, with a gamepad, returns the focus to Play.
    ToggleMenuPrincipal(!vl);
    SonsUIHelper::ClickBotao();
    if (iniciandoPartida) return;
    Show(panelSelecaoModo, vl);
    if (vl) FocusIfGamepad(btModoNormal);
}

void MenuManager::ToggleInstrucoes(bool abrir) {
    ToggleMenuPrincipal(!abrir);
    SonsUIHelper::ClickBotao();
    Show(panelInstrucoes, abrir);
    if (abrir) FocusIfGamepad(btVoltarPnInstrucoes);
}

void MenuManager::ToggleCreditos(bool abrir) {
    SonsUIHelper::ClickBotao();
    Show(panelCreditos, abrir);
    // The credits take the place of panelOpcoes only; panelOpcoesGeral keeps its state, so both it
    // and the credits can be open.
    Show(panelOpcoes, !abrir);
    if (abrir) FocusIfGamepad(btVoltarOpcoes);
}

void MenuManager::ToggleConfiguracoes(bool abrir) {
    SonsUIHelper::ClickBotao();
    if (Open(panelCreditos)) {
        // The first back from the credits returns to the settings page.
        ToggleCreditos(false);
        return;
    }
    // Options are saved on the way out, not on opening, and the labels are written again at the
    // same time.
    if (!abrir) {
        AtualizarTextos();
        Opcoes::GetInstance()->SalvarAlteracoes();
    }
    ToggleMenuPrincipal(!abrir);
    Show(panelOpcoesGeral, abrir);
}

void MenuManager::TogglePlacares(bool abrir) {
    TelaPlacares* tela = panelPlacares.Get();
    if (!tela) {
        // No leaderboard screen in this scene: the main panel stays.
        SonsUIHelper::ClickBotao();
        return;
    }
    ToggleMenuPrincipal(!abrir);
    SonsUIHelper::ClickBotao();
    tela->sceneObject().SetActive(abrir);
    // Removed on each call, open or close, so that opening twice does not leave two listeners; 0
    // stands for none.
    if (ouvintePlacares_) tela->fechou.RemoveListener(ouvintePlacares_);
    ouvintePlacares_ = 0;
    if (abrir) {
        platform::Ref<MenuManager> self(this);
        ouvintePlacares_ = tela->fechou.AddListener([self] {
            if (MenuManager* m = self.Get()) m->FecharPlacares();
        });
    }
}

void MenuManager::Jogar(ModoDeJogo modoDeJogo) {
    // A second press during the fade is ignored, since it would start a second sequence.
    if (iniciandoPartida) return;
    iniciandoPartida = true;
    GameManager::SetModoDeJogo(modoDeJogo);
    SonsUIHelper::ClickBotao();
    StartSequence(IniciarPartida());
}

platform::Sequence MenuManager::IniciarPartida() {
    // Alpha falls by 5 per second, so a fade from 1 takes about 0.2 s; without mPrincipalCG there
    // is no fade.
    while (mPrincipalCG && mPrincipalCG->alpha > 0) {
        mPrincipalCG->alpha -= 5 * platform::Time::deltaTime();
        co_await platform::EndOfFrame();
    }
    Show(panelMenuPrincipal, false);
    Show(panelSelecaoModo, false);
    // Awaited so that this object, which runs the sequence, is destroyed only after the intro has
    // ended.
    if (GameManager* gm = gameManager.Get()) co_await gm->IniciarJogo();
    platform::SceneObject::Destroy(sceneObject());
}

void MenuManager::SairDoJogo() { StartSequence(Sair()); }

platform::Sequence MenuManager::Sair() {
    if (saindo) co_return;
    // EstaSaindo reports this during the two frames that pass before the application quits, and a
    // second call ends at the check above.
    saindo = true;
    co_await platform::EndOfFrame();
    co_await platform::EndOfFrame();
    platform::Application::Quit();
}

void MenuManager::Update() {
    if (iniciandoPartida || !platform::Input::GetKeyDown(platform::Key::Escape)) return;
    // The credits are tested before panelOpcoesGeral because both can be open: the first press
    // closes the credits, the next one the settings.
    if (Open(panelSelecaoModo)) ToggleSelecaoDeModo(false);
    else if (Open(panelCreditos)) ToggleCreditos(false);
    else if (Open(panelInstrucoes)) ToggleInstrucoes(false);
    else if (Open(panelOpcoesGeral)) ToggleConfiguracoes(false);
}

}  // namespace zalvora
