#include "content/Bot.h"

#include <cmath>

#include "content/MatchTuning.h"
#include "game/GameInfo.h"
#include "game/HUD.h"
#include "game/managers/GameManager.h"
#include "game/misc/Bola.h"
#include "game/misc/Goleiro.h"
#include "platform/render/Camera.h"

namespace content {

const char* ToString(KickOutcome o) {
    switch (o) {
        case KickOutcome::Goal: return "goal";
        case KickOutcome::Saved: return "saved";
        case KickOutcome::Wide: return "wide";
        case KickOutcome::Lost: return "lost";
        case KickOutcome::Rocks: return "rocks";
    }
    return "?";
}

namespace {
zalvora::GameManager* Gm() { return zalvora::GameManager::GetInstance(); }

bool ReviveOffered() {
    zalvora::GameManager* gm = Gm();
    zalvora::HUD* hud = gm ? gm->hud.Get() : nullptr;
    return hud && hud->panelReviver && hud->panelReviver->activeInHierarchy();
}

void Queue(platform::InputEvent e) { platform::Engine::Current()->input().Queue(std::move(e)); }
void Pointer(platform::InputEvent::Type type, glm::vec2 p) {
    platform::InputEvent e{type};
    e.position = p;
    Queue(std::move(e));
}
void Axis(int axis, float v) {
    platform::InputEvent e{platform::InputEvent::Type::PadAxis};
    e.axis = axis;
    e.value = v;
    Queue(std::move(e));
}
}  // namespace

glm::vec2 Bot::ToScreen(const glm::vec3& world) {
    platform::Camera* cam = platform::Camera::main();
    return cam ? glm::vec2(cam->WorldToScreenPoint(world)) : glm::vec2(0.0f);
}

bool Bot::matchOver() const { return zalvora::GameManager::FoiGameOver(); }

glm::vec3 Bot::RandomPointInGoal() {
    // Well aimed: inside the posts and under the bar, clear of the frame.
    std::uniform_real_distribution<float> x(-(tuning::kGoalHalfWidth - 0.35f), tuning::kGoalHalfWidth - 0.35f);
    std::uniform_real_distribution<float> y(0.35f, tuning::kGoalHeight - 0.3f);
    return {x(rng_), y(rng_), 0.0f};
}

glm::vec3 Bot::Target() {
    if (chooseTarget) return chooseTarget();
    std::uniform_int_distribution<int> side(0, 1);
    const float s = side(rng_) ? 1.0f : -1.0f;
    switch (aim) {
        case Aim::InsideGoal: return RandomPointInGoal();
        case Aim::Wide: return {s * (tuning::kGoalHalfWidth + 1.0f), 0.8f, 0.0f};
        case Aim::Rocks: return {s * tuning::kRocksX, 0.5f, -0.5f};
    }
    return RandomPointInGoal();
}

void Bot::BeforeFrame() {
    zalvora::GameManager* gm = Gm();
    if (!gm || gm->Acabou()) return;
    if (ReviveOffered()) {
        // The revive panel's two buttons.
        if (acceptRevive) gm->VerRewarded();
        else gm->CancelarReward();
        return;
    }
    zalvora::Bola* bola = gm->bola.Get();
    if (!bola) return;
    switch (phase_) {
        case Phase::Waiting:
            if (!zalvora::GameManager::GetJogando() || !bola->podeChutar || !bola->IsActiveAndEnabled()) return;
            target_ = Target();
            keeperTouched_ = false;
            if (device == Device::Pointer) {
                Pointer(platform::InputEvent::Type::PointerDown, ToScreen(bola->transform().position()));
                phase_ = Phase::Pressed;
            } else {
                steerFrames_ = 0;
                phase_ = Phase::Steering;
            }
            return;
        case Phase::Pressed:
            Pointer(platform::InputEvent::Type::PointerUp, ToScreen(target_));
            phase_ = Phase::InFlight;
            ++kicks_;
            return;
        case Phase::Steering: {
            platform::SceneObject* mira = bola->miraGamepad.Get();
            if (!mira) return;
            const glm::vec3 p = mira->transform().position();
            // Screen-right is world -x: a positive "Horizontal" moves the point toward -x.
            const float dx = target_.x - p.x, dy = target_.y - p.y;
            const float step = bola->velMiraGamepad / 60.0f;
            const bool there = std::fabs(dx) <= step && std::fabs(dy) <= step;
            if (there || ++steerFrames_ > 600) {
                Axis(0, 0);
                Axis(1, 0);
                platform::InputEvent down{platform::InputEvent::Type::PadDown};
                down.pad = platform::GamepadButton::A;
                Queue(down);
                platform::InputEvent up{platform::InputEvent::Type::PadUp};
                up.pad = platform::GamepadButton::A;
                Queue(up);
                phase_ = Phase::InFlight;
                ++kicks_;
                return;
            }
            Axis(0, std::fabs(dx) > step ? (dx < 0 ? 1.0f : -1.0f) : 0.0f);
            Axis(1, std::fabs(dy) > step ? (dy > 0 ? 1.0f : -1.0f) : 0.0f);
            return;
        }
        case Phase::InFlight: return;
    }
}

void Bot::AfterFrame() {
    zalvora::GameManager* gm = Gm();
    if (!gm || phase_ != Phase::InFlight) return;
    zalvora::Bola* bola = gm->bola.Get();
    if (zalvora::Goleiro* g = gm->goleiro.Get(); g && g->Defendeu()) keeperTouched_ = true;
    if (!bola) return;
    // A press that did not become a kick (e.g. refused): try again.
    if (!bola->Chutou() && !gm->temNovoChute && !gm->errouChute) {
        if (bola->podeChutar) phase_ = Phase::Waiting;
        return;
    }
    if (!gm->temNovoChute && !gm->errouChute && !gm->Acabou() && !ReviveOffered()) return;
    KickOutcome o;
    if (!gm->errouChute) o = KickOutcome::Goal;
    else if (!bola->sceneObject().activeSelf()) o = KickOutcome::Rocks;
    else if (keeperTouched_) o = KickOutcome::Saved;
    else if (bola->PerdeuRumo()) o = KickOutcome::Lost;
    else o = KickOutcome::Wide;
    outcomes_.push_back(o);
    if (onOutcome) onOutcome(o);
    phase_ = Phase::Waiting;
}

}  // namespace content
