#include "content/screens/VideoRevive.h"

#include <cmath>
#include <string>

#include "content/ReplayDosGols.h"
#include "content/Skin.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/SimulatedAdvertisingSdk.h"
#include "platform/ui/UiModule.h"

namespace content::screens {

namespace s = content::skin;
using platform::SceneObject;

namespace {
platform::SimulatedAdvertisingSdk* Sdk() {
    return dynamic_cast<platform::SimulatedAdvertisingSdk*>(platform::AdvertisingSdk::Current());
}
constexpr glm::vec4 kBarra{0.f, 0.f, 0.f, 0.92f};
constexpr float kAlturaBarra = 110.f;
constexpr float kLarguraBarra = 6000.f;  // wider than any screen's canvas
}  // namespace

void VideoSimulado::Update() {
    platform::SimulatedAdvertisingSdk* sdk = Sdk();
    const bool tocando = sdk && sdk->Showing();
    if (painel && painel->activeSelf() != tocando) {
        painel->SetActive(tocando);
        if (caixaReviver) caixaReviver->SetActive(!tocando);
        if (veuReviver) {
            if (tocando) {
                alfaDoVeu_ = veuReviver->color.a;
                veuReviver->color.a = 0.f;
            } else if (alfaDoVeu_ >= 0.f) {
                veuReviver->color.a = alfaDoVeu_;
            }
        }
        // The close button is the one thing a gamepad or a TV remote can
        // reach while the video plays. When it goes, play resumes with no
        // focus (as after the pause) or the game over gives its own.
        SceneObject* botao = btFechar.Get();
        if (tocando) platform::EventSystem::SetSelectedGameObject(botao);
        else if (platform::EventSystem::currentSelectedGameObject() == botao)
            platform::EventSystem::SetSelectedGameObject(nullptr);
        if (ReplayDosGols* r = replay.Get()) {
            if (tocando) r->Tocar();
            else r->Parar();
        }
    } else if (tocando) {
        if (ReplayDosGols* r = replay.Get()) r->Avancar(platform::Time::deltaTime());
    }
    // The back key leaves the video as the close button does.
    if (tocando && platform::Input::GetKeyDown(platform::Key::Escape)) Fechar();
    if (tocando && lbContagem) {
        const int restam = static_cast<int>(std::ceil(sdk->ShowRemaining(platform::Time::time())));
        lbContagem->text = "\u25B6 0:" + std::string(restam < 10 ? "0" : "") + std::to_string(restam);
    }
}

void VideoSimulado::Fechar() {
    if (platform::SimulatedAdvertisingSdk* sdk = Sdk()) sdk->CloseShownAd();
}

VideoSimulado& BuildVideoSimulado(SceneObject& panelReviver) {
    SceneObject& canvas = s::Canvas("VideoCanvas", kOrdemVideo);
    auto& video = canvas.AddComponent<VideoSimulado>();
    // A faint veil over the middle: the panel takes every press meant for the match.
    SceneObject& panel = s::Layer("PainelVideo", canvas, glm::vec4(0.f, 0.f, 0.f, 0.08f));
    s::Image("BarraTopoVideo", panel, kBarra, s::Em(s::kTopo, {0, -kAlturaBarra / 2}, {kLarguraBarra, kAlturaBarra}));
    s::Image("BarraBaseVideo", panel, kBarra, s::Em(s::kBase, {0, kAlturaBarra / 2}, {kLarguraBarra, kAlturaBarra}));
    // Beside the close button: the goal count shows over the bar's middle.
    SceneObject& contagem = s::Label("lbContagemVideo", panel, "",
                                     s::Em(s::kCantoSuperiorDireito, {-230, -kAlturaBarra / 2}, {220, 80}), s::kFonteSubtitulo);
    s::TextoDe(contagem).bold = true;
    SceneObject& fechar = s::Button("btFecharVideo", panel, "X", s::Em(s::kCantoSuperiorDireito, {-64, -kAlturaBarra / 2}, s::kBotaoQuadrado));
    s::AoClicar(fechar, video, [](VideoSimulado& v) { v.Fechar(); });
    video.painel = &panel;
    video.btFechar = &fechar;
    video.lbContagem = &s::TextoDe(contagem);
    video.caixaReviver = panelReviver.FindChild("CaixaReviver");
    video.veuReviver = panelReviver.GetComponent<platform::Image>();
    panel.SetActive(false);
    return video;
}

}  // namespace content::screens
