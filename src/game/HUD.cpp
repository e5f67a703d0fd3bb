#include "game/HUD.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/GameInfo.h"
#include "game/PlayerInfo.h"
#include "game/ads/AnunciosHelper.h"
#include "game/helpers/DetectAndroidTV.h"
#include "game/helpers/SonsUIHelper.h"
#include "game/helpers/TextosHelper.h"
#include "game/interface/GUIRects.h"
#include "game/managers/GameManager.h"
#include "game/managers/MenuManager.h"
#include "game/managers/TelaGameOverManager.h"
#include "game/misc/Bola.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"

namespace zalvora {

namespace {
constexpr float kPesoTelaEstreita = 0.75f;
constexpr float kRazaoEstreita = 1.5f;
constexpr float kAlturaMarcador = 50.f;

void Mostrar(const platform::Ref<platform::SceneObject>& o, bool visivel) {
    if (o) o->SetActive(visivel);
}
// Of the part of the screen the overlay keeps to.
float RazaoDaTela() {
    const auto a = platform::Application::safeArea();
    return a.height > 0 ? a.width / a.height : 1.f;
}
}  // namespace

std::string HUD::TextoRelogio(std::int32_t s) {
    s = std::max(s, 0);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(s / 60), static_cast<int>(s % 60));
    return buf;
}

bool HUD::Acabou() const {
    const GameManager* gm = gameManager.Get();
    return gm && gm->Acabou();
}

bool HUD::PanelReviverAtivo() const { return panelReviver && panelReviver->activeInHierarchy(); }

// ---- steps -------------------------------------------------------------------------

void HUD::Start() {
    saindo = false;
    playerInfo = PlayerInfo::GetInstance();
    guiRects = GUIRects::GetInstance();
    AtualizarTextos();
    StartSequence(DelayInicial());
    if (canvasScaler) {
        pesoDaCena_ = canvasScaler->matchWidthOrHeight;
        if (RazaoDaTela() < kRazaoEstreita) canvasScaler->matchWidthOrHeight = kPesoTelaEstreita;
    }
    telaW_ = platform::Application::screenWidth();
    telaH_ = platform::Application::screenHeight();
}

void HUD::SeguirTela() {
    const int w = platform::Application::screenWidth(), h = platform::Application::screenHeight();
    if (w == telaW_ && h == telaH_) return;
    telaW_ = w;
    telaH_ = h;
    guiRects = GUIRects::SeguirTela();
    if (canvasScaler)
        canvasScaler->matchWidthOrHeight = RazaoDaTela() < kRazaoEstreita ? kPesoTelaEstreita : pesoDaCena_;
}

void HUD::Update() {
    // The layout follows the window even before the display is ready.
    SeguirTela();
    if (!hudPronto) return;
    // The pause button is the pointer's: a player on a TV box, or one who
    // turns to the aim keys or a controller mid-match, pauses with the back
    // key, and the arrows that aim must not land the focus on it.
    if (!jogoEmPausa && panelMenuInGame && panelMenuInGame->activeSelf())
        Mostrar(btPause, !GameInfo::UsandoGamepad() && !DetectAndroidTV::AndroidTV());
    if (platform::Input::GetKeyDown(platform::Key::Escape) && GameManager::GetJogando() &&
        !GameManager::FoiGameOver() && !MenuManager::EstaSaindo()) {
        PauseToggle();
        // Paused by a key, the menu is played by keys: Continue shows the
        // focus at once and the next Enter resumes.
        if (jogoEmPausa && btRetomarJogo) platform::EventSystem::SetSelectedGameObject(btRetomarJogo.Get());
    }
    if (!Acabou()) {
        if (GameManager::GetModoDeJogo() == ModoDeJogo::POR_TEMPO && lbTempoRestante)
            if (GameManager* gm = GameManager::GetInstance()) {
                // Formatted when the second changes, not every frame.
                const std::int32_t s = gm->GetTempoRestante();
                if (s != relogioSegundos_ || relogioTexto_.empty()) {
                    relogioSegundos_ = s;
                    relogioTexto_ = TextoRelogio(s);
                }
                if (lbTempoRestante->text != relogioTexto_) lbTempoRestante->text = relogioTexto_;
            }
    } else if (!inicouTelaGameOver) {
        StartSequence(AnimarGameOver());
    }
}

void HUD::OnApplicationPause(bool) {
    if (!jogoEmPausa && GameManager::GetJogando() && !GameManager::FoiGameOver() && !PanelReviverAtivo())
        PauseToggle();
}

void HUD::OnGUI() {
    if (guiSkin) platform::GUI::skin = guiSkin;
    if (GameManager::GetJogando() && jogoEmPausa) return;
    // A rewarded video covers the whole screen, as a phone's ad does: the
    // count and the markers are not drawn over it.
    if (AnunciosHelper::AssistindoAd()) return;
    if (!guiRects) return;
    platform::GUI::matrix = guiRects->matrix;
    if (!Acabou() && GameManager::GetJogando()) DesenharDisplay();
    if (alfaFade > 0) {
        platform::GUI::color = {1.f, 1.f, 1.f, alfaFade};
        platform::GUI::Box(guiRects->fadeRect, "", "bgPreto");
    }
}

void HUD::DesenharDisplay() {
    if (alfaPrimeiroChute == 0) {
        // Started once: a first pass with no time passing leaves the alpha at
        // 0. Also when the first kick came before this first pass (a kick in
        // the frame play begins): the display, and the game-over screen after
        // it, wait for this fade.
        if (!fadeInTutorialIniciado_) {
            fadeInTutorialIniciado_ = true;
            StartSequence(FadeInTutorial());
        }
        return;
    }
    platform::GUI::color = {1.f, 1.f, 1.f, alfaPrimeiroChute};
    const PlayerInfo* p = playerInfo.get();
    const std::int32_t gols = p ? p->GetGols() : 0;
    const std::int32_t chances = p ? p->GetChances() : 0;
    const std::string golsTexto = std::to_string(gols);
    platform::GUI::Label(guiRects->lbGols, golsTexto, "golsSombra");
    platform::GUI::Label(guiRects->lbGols, golsTexto, "gols");
    if (GameManager::GetModoDeJogo() != ModoDeJogo::NORMAL) return;
    // Each marker on a disc as tall as its row from the column's left edge,
    // round on the screen however the layout stretches it: a 20-unit column
    // holds a letter too small to read as a ball left.
    const float sx = platform::GUI::matrix[0][0], sy = platform::GUI::matrix[1][1];
    const float largura = sx > 0 && sy > 0 ? kAlturaMarcador * sy / sx : kAlturaMarcador;
    for (int i = 0; i < 5; ++i) {
        const platform::Rect r(10.f, static_cast<float>(guiRects->yChances + 60 * i), largura, kAlturaMarcador);
        const bool resta = i < chances;
        const char* texto = resta ? "0" : "X";
        platform::GUI::Box(r, "", resta ? "chancesBola" : "chancesBolaX");
        platform::GUI::Label(r, texto, "chancesSombra");
        platform::GUI::Label(r, texto, resta ? "chances" : "chancesX");
    }
}

// Every caption of the overlay's own panels. Also at Start, so that a panel
// shown before the display is ready (a pause when the app goes to the
// background) has its captions.
void HUD::AtualizarTextos() {
    TextosHelper::SetTexto(lbRecomecar, Textos::RECOMECAR);
    TextosHelper::SetTexto(lbContinuar, Textos::CONTINUAR);
    TextosHelper::SetTexto(lbPausado, Textos::PAUSADO);
    TextosHelper::SetTexto(lbGol, Textos::GOOOL);
    TextosHelper::SetTexto(lbBtSimReviver, Textos::ASSISTIR);
    TextosHelper::SetTexto(lbBtNaoReviver, Textos::NAO);
    TextosHelper::SetTexto(lbReviver, Textos::ASSISTIR_VIDEO);
    TextosHelper::SetTexto(lbBtVoltarMenu, TextosExtras::MENU);
}

// ---- fades ---------------------------------------------------------------------------

platform::Sequence HUD::DelayInicial() {
    alfaFade = 1;
    co_await platform::Seconds(0.3);
    StartSequence(FadeOut());
}

platform::Sequence HUD::FadeOut() {
    // Leaving takes the fade over: both at once would hold it half way.
    while (alfaFade > 0 && !saindo) {
        alfaFade -= platform::Time::deltaTime();
        co_await platform::EndOfFrame();
    }
}

platform::Sequence HUD::FadeInTutorial() {
    while (alfaPrimeiroChute < 1) {
        alfaPrimeiroChute += 5 * platform::Time::deltaTime();
        co_await platform::EndOfFrame();
    }
    AtualizarTextos();
    Mostrar(panelMenuInGame, true);
    Mostrar(btPause, !GameInfo::UsandoGamepad() && !DetectAndroidTV::AndroidTV());
    if (GameManager::GetModoDeJogo() == ModoDeJogo::POR_TEMPO) Mostrar(panelHUDporTempo, true);
    hudPronto = true;
}

// ---- pause ----------------------------------------------------------------------------

void HUD::PauseToggle() {
    if (playerInfo && playerInfo->GetChances() == 0) return;
    if (saindo || PanelReviverAtivo()) return;
    if (GameManager* gm = GameManager::GetInstance(); gm && gm->GetDelayRetornandoRewarded() > 0) return;
    jogoEmPausa = !jogoEmPausa;
    if (!jogoEmPausa) {
        // Back in play nothing keeps the focus, with or without a gamepad: a
        // focused pause button would take the Space or Enter of a keyboard kick.
        platform::EventSystem::SetSelectedGameObject(nullptr);
        platform::Time::SetTimeScale(1);
        Mostrar(panelMenuPausa, false);
        SonsUIHelper::Retomar();
        Mostrar(lbBtPause, true);
        Mostrar(lbBtRetomar, false);
        if (Bola* b = scriptBola.Get()) b->SetEnabled(true);
    } else {
        SonsUIHelper::Pausar();
        Mostrar(panelMenuPausa, true);
        Mostrar(lbBtPause, false);
        Mostrar(lbBtRetomar, true);
        if (Bola* b = scriptBola.Get()) b->SetEnabled(false);
        platform::Time::SetTimeScale(0);
        if (GameInfo::UsandoGamepad() && btRetomarJogo) platform::EventSystem::SetSelectedGameObject(btRetomarJogo.Get());
    }
}

// ---- revive ---------------------------------------------------------------------------

void HUD::MostrarPanelReviver() {
    Mostrar(panelReviver, true);
    // An offer always comes with buttons that answer, a second one in the
    // same scene too: the previous video turned them off.
    if (btSimReviver) btSimReviver->interactable = true;
    if (btNaoReviver) btNaoReviver->interactable = true;
    if (btSimReviver) platform::EventSystem::SetSelectedGameObject(&btSimReviver->sceneObject());
}

void HUD::OcultarPanelReviver() { Mostrar(panelReviver, false); }

void HUD::DesativarBotoesReviver() {
    if (btSimReviver) btSimReviver->interactable = false;
    if (btNaoReviver) btNaoReviver->interactable = false;
}

// ---- game over ---------------------------------------------------------------------------

platform::Sequence HUD::AnimarGameOver() {
    inicouTelaGameOver = true;
    // The match is over: its pause button goes with the rest of its display.
    Mostrar(panelMenuInGame, false);
    if (gameOverCanvasGroup) gameOverCanvasGroup->alpha = 0;
    Mostrar(panelGameOver, true);
    while (gameOverCanvasGroup && gameOverCanvasGroup->alpha < 1) {
        gameOverCanvasGroup->alpha += 2 * platform::Time::deltaTime();
        co_await platform::EndOfFrame();
    }
    if (gameOverCanvasGroup) gameOverCanvasGroup->alpha = std::min(gameOverCanvasGroup->alpha, 1.f);
    golsDisplay = 0;
    for (;;) {
        const std::int32_t gols = playerInfo ? playerInfo->GetGols() : 0;
        if (golsDisplay >= gols) {
            if (TelaGameOverManager* t = telaGameOver.Get()) t->SetAtivo(true);
            if (btJogarDeNovo) platform::EventSystem::SetSelectedGameObject(&btJogarDeNovo->sceneObject());
            co_return;
        }
        ++golsDisplay;
        if (lbGolsFinal) lbGolsFinal->text = std::to_string(golsDisplay);
        co_await platform::Seconds(0.1);
    }
}

// ---- the goal text -------------------------------------------------------------------------

void HUD::FoiGol() {
    // A goal while the text still slides starts it over from the left.
    if (textoGol_) StopSequence(textoGol_);
    if (lbGol)
        if (auto* rt = lbGol->GetComponent<platform::RectTransform>()) {
            const glm::vec3 p = rt->localPosition();
            rt->SetLocalPosition({-150.f, p.y, p.z});
        }
    textoGol_ = StartSequence(AnimarTextoGol());
}

platform::Sequence HUD::AnimarTextoGol() {
    platform::Text* label = lbGol.Get();
    auto* rt = label ? label->GetComponent<platform::RectTransform>() : nullptr;
    if (!rt) co_return;
    label->sceneObject().SetActive(true);
    while (rt->localPosition().x < 150) {
        const glm::vec3 p = rt->localPosition();
        const float x = p.x + 120 * platform::Time::deltaTime();
        rt->SetLocalPosition({x, p.y, p.z});
        label->color = {1.f, 1.f, 1.f, 1.f - std::fabs(x / 150.f)};
        co_await platform::EndOfFrame();
    }
    label->sceneObject().SetActive(false);
    const glm::vec3 p = rt->localPosition();
    rt->SetLocalPosition({-150.f, p.y, p.z});
}

// ---- leaving ----------------------------------------------------------------------------------

void HUD::Replay(bool som) {
    if (som) SonsUIHelper::ClickBotao();
    if (jogoEmPausa) PauseToggle();
    StartSequence(SairDoGameOver());
}

void HUD::CarregarMenuPrincipal(bool som) {
    if (som) SonsUIHelper::ClickBotao();
    if (jogoEmPausa) PauseToggle();
    GameManager::SetJogando(false);
    StartSequence(SairDoGameOver());
}

void HUD::ClickBotaoReplay() {
    SonsUIHelper::ClickBotao();
    Replay(false);
}

void HUD::ClickBotaoMenu() {
    SonsUIHelper::ClickBotao();
    CarregarMenuPrincipal(false);
}

void HUD::SomDoBotao() { SonsUIHelper::ClickBotao(); }

platform::Sequence HUD::SairDoGameOver() {
    if (saindo) co_return;
    saindo = true;
    while (alfaFade < 1) {
        alfaFade += platform::Time::deltaTime();
        co_await platform::EndOfFrame();
    }
    RecarregarCena();
}

void HUD::RecarregarCena() {
    if (GameManager::GetJogando()) {
        if (GameManager* gm = gameManager.Get()) {
            gm->NovoJogo();
            return;
        }
    }
    platform::SceneManager::LoadScene(platform::SceneManager::GetActiveScene().name);
}

}  // namespace zalvora
