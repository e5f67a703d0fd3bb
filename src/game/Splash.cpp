/*
 * Runs the splash as a chain of sequences: Start launches DelayInicial, which launches Carregar,
 * and FadeOut ends the chain by loading the next scene. On a phone Carregar starts FadeOut itself;
 * on a TV it stops after showing the message, and Update starts FadeOut on the button. The scene
 * references are fetched again at each use and skipped when null, so a missing graphic does not
 * stop the chain.
 */
#include "game/Splash.h"

#include <algorithm>
#include <cmath>

#include "game/GameInfo.h"
#include "game/ads/AnunciosHelper.h"
#include "game/helpers/DetectAndroidTV.h"
#include "game/helpers/TextosHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace zalvora {

void Splash::Start() { StartSequence(DelayInicial()); }

platform::Sequence Splash::DelayInicial() {
    co_await platform::Seconds(0.2);
    StartSequence(Carregar());
    co_await platform::Seconds(0.2);
    if (AnunciosHelper* ads = AnunciosHelper::GetInstance()) ads->RequestRewarded(TipoAnuncioRewarded::REVIVER);
}

platform::Sequence Splash::Carregar() {
    float restante = 4.0f;
    do {
        restante -= platform::Time::deltaTime();
        // The factor is one over the 4 s countdown: 4 s left gives a full mask, 2 s left gives
        // 0.5.
        if (platform::Image* m = mascaraLoading.Get()) m->fillAmount = restante * 0.25f;
        co_await platform::EndOfFrame();
    } while (restante > 0);
    if (GameInfo::RodandoEmTV()) {
        // The select button takes over from here (Update).
        if (platform::Text* msg = msgPressSelect.Get()) {
            msg->text = TextosHelper::GetTexto(Textos::PRESS_SELECT);
            msg->sceneObject().SetActive(true);
        }
        co_return;
    }
    co_await platform::Seconds(1.0);
    StartSequence(FadeOut());
}

void Splash::Update() {
    if (!DetectAndroidTV::AndroidTV()) return;
    // The flag lets one press start FadeOut; later presses are ignored, so the next scene is not
    // loaded twice.
    if (platform::Input::GetButtonDown("Fire1") && !pressionouSelect) {
        pressionouSelect = true;
        StartSequence(FadeOut());
    }
    // Fades in and out every 2 s: invisible at even seconds, opaque at odd ones.
    const double r = std::clamp(std::fmod(platform::Time::time(), 2.0), 0.0, 2.0);
    // r = 0.5 gives alpha 0.5, r = 1 gives 1, r = 1.5 gives 0.5 again.
    if (platform::Text* msg = msgPressSelect.Get()) msg->color = {1, 1, 1, static_cast<float>(1.0 - std::fabs(r - 1.0))};
}

platform::Sequence Splash::FadeOut() {
    float alpha = 1.0f;
    do {
        alpha -= platform::Time::deltaTime();
        if (platform::CanvasGroup* g = canvasGroup.Get()) g->alpha = alpha;
        co_await platform::EndOfFrame();
    } while (alpha > 0);
    platform::SceneManager::LoadScene(kCenaSeguinte);
}

}  // namespace zalvora
