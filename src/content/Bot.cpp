/*
 * Plays matches without a player, by queueing pointer, gamepad, key and text events that the game
 * reads as input. BeforeFrame looks at the match and takes at most one small step: answering the
 * revive offer, aiming and kicking, or walking the screens after the end. AfterFrame then reads
 * what the kick came to and sets the phase back for the next one. Progress between frames lives in
 * phase_ for the kick and after_ for the closing screens, so no step ever blocks; one that cannot
 * be done yet is tried again on a later frame.
 */
#include "content/Bot.h"

#include <cmath>

#include "content/MatchTuning.h"
#include "platform/core/Random.h"
#include "game/GameInfo.h"
#include "game/HUD.h"
#include "game/interface/TelaPlacares.h"
#include "game/managers/GameManager.h"
#include "game/managers/TelaGameOverManager.h"
#include "game/misc/Bola.h"
#include "game/misc/Goleiro.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiTesting.h"

namespace content {

const char* ToString(KickOutcome o) {
    switch (o) {
        case KickOutcome::Goal: return "goal";
        case KickOutcome::Saved: return "saved";
        case KickOutcome::Wide: return "wide";
        case KickOutcome::Lost: return "lost";
        case KickOutcome::Rocks: return "rocks";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

namespace {
zalvora::GameManager* Gm() { return zalvora::GameManager::GetInstance(); }

bool ReviveOffered() {
    zalvora::GameManager* gm = Gm();
    zalvora::HUD* hud = gm ? gm->hud.Get() : nullptr;
    return hud && hud->panelReviver && hud->panelReviver->activeInHierarchy();
}

void Queue(platform::InputEvent e) { platform::Engine::Get().input().Queue(std::move(e)); }

// The gamepad's A pressed and let go.
void TapA() {
    // Both events go out in the same step, so a tap leaves nothing to release later.
    for (auto type : {platform::InputEvent::Type::PadDown, platform::InputEvent::Type::PadUp}) {
        platform::InputEvent e{type};
        e.pad = platform::GamepadButton::A;
        Queue(e);
    }
}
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
    // With no main camera the point falls back to the screen's origin. The conversion to vec2
    // drops the depth.
    return cam ? glm::vec2(cam->WorldToScreenPoint(world)) : glm::vec2(0.0f);
}

bool Bot::matchOver() const { return zalvora::GameManager::FoiGameOver(); }

glm::vec3 Bot::RandomPointInGoal() {
    // Well aimed: inside the posts and under the bar, clear of the frame.
    const float halfWidth = tuning::kGoalHalfWidth - 0.35f;
    const float x = platform::UniformFloat(rng_, -halfWidth, halfWidth);
    const float y = platform::UniformFloat(rng_, 0.35f, tuning::kGoalHeight - 0.3f);
    return {x, y, 0.0f};
}

glm::vec3 Bot::Target() {
    // A chooseTarget callback overrides aim altogether.
    if (chooseTarget) return chooseTarget();
    // The side is drawn even when InsideGoal has no use for it, so moving this line changes the
    // sequence that a given seed yields.
    const float s = platform::UniformInt(rng_, 0, 1) ? 1.0f : -1.0f;
    switch (aim) {
        case Aim::InsideGoal: return RandomPointInGoal();
        case Aim::Wide: return {s * (tuning::kGoalHalfWidth + 1.0f), 0.8f, 0.0f};
        case Aim::Rocks: return {s * tuning::kRocksX, 0.5f, -0.5f};
    }
    return RandomPointInGoal();
}

// Returns false when the caller may act and true while it must hold back. With Wait(10) the first
// call returns false and sets the count, the next ten return true, and the twelfth returns false
// again.
bool Bot::Wait(int frames) {
    if (waitFrames_ > 0) {
        --waitFrames_;
        return true;
    }
    waitFrames_ = frames;
    return false;
}

// Meant to be called frame after frame until it returns true, which happens only when the widget
// is selected and its focus has settled. Until then each call either pushes the stick or lets it
// go.
bool Bot::FocusOn(const char* widget) {
    platform::UiModule* ui = platform::UiModule::Get();
    platform::SceneObject* target = platform::ui_testing::FindWidget(widget);
    if (!ui || !target) return false;
    if (ui->selected() == target) {
        if (stickHeld_) Axis(0, 0), Axis(1, 0), stickHeld_ = false;
        // A screen that just took the focus lets a press count only once
        // it has been seen: a player's thumb waits for it too.
        return ui->FocusSettled();
    }
    // One push of the stick per step, let go in between, as a thumb does.
    if (stickHeld_) {
        Axis(0, 0);
        Axis(1, 0);
        stickHeld_ = false;
        return false;
    }
    const auto to = ui->ScreenRect(*target);
    platform::SceneObject* from = ui->selected();
    const auto fromRect = from ? ui->ScreenRect(*from) : std::nullopt;
    // Without a selection, or without both rectangles, the push defaults to straight down.
    glm::vec2 d = to && fromRect ? to->center() - fromRect->center() : glm::vec2(0, 1);
    // If the last push started from this same widget, the focus did not move, so the other axis
    // gets a turn. For d = (200, 50) the first push is sideways, the second vertical, the third
    // sideways again.
    otherAxis_ = from && pushedFrom_.Get() == from ? !otherAxis_ : false;
    pushedFrom_ = from;
    bool sideways = std::fabs(d.x) > std::fabs(d.y);
    // An axis with no distance to cover gives no direction to push in, so the swap is skipped.
    if (otherAxis_ && d.x != 0 && d.y != 0) sideways = !sideways;
    if (sideways) Axis(0, d.x > 0 ? 1.0f : -1.0f);
    else Axis(1, d.y > 0 ? -1.0f : 1.0f);  // screen down is stick down
    stickHeld_ = true;
    return false;
}

// True only in the call that sends the press. With a gamepad, false may just mean that the focus
// is still on its way, so callers repeat it.
bool Bot::Press(const char* widget) {
    if (!platform::ui_testing::VisibleInHierarchy(widget) || !platform::ui_testing::Interactable(widget)) return false;
    if (device == Device::Pointer) return platform::ui_testing::Click(widget);
    if (!FocusOn(widget)) return false;
    TapA();
    return true;
}

void Bot::AnswerRevive() {
    // A press, then a few frames for the panel to answer before pressing again.
    if (Wait(10)) return;
    // A negative maxRevives sets no limit. With 2, the offer is accepted while revives_ is 0 or 1
    // and declined after that.
    const bool accept = acceptRevive && (maxRevives < 0 || revives_ < maxRevives);
    // Nothing was pressed, so the pause set by Wait is dropped and the next frame tries again;
    // otherwise each stick movement would cost ten idle frames.
    if (!Press(accept ? "btSimReviver" : "btNaoReviver")) waitFrames_ = 0;
    else if (accept) ++revives_;
}

void Bot::AfterMatchStep() {
    zalvora::GameManager* gm = Gm();
    switch (after_) {
        case After::None:
            after_ = afterMatch == AfterMatch::Stop ? After::Done : After::WaitReady;
            // Remembers which match was dealt with, so that Done can tell a later one from it.
            doneWith_ = gm;
            return;
        case After::WaitReady: {
            // The goal count runs first; the screen answers once it is done.
            zalvora::TelaGameOverManager* tela = gm && gm->hud ? gm->hud->telaGameOver.Get() : nullptr;
            if (tela && tela->GetAtivo()) after_ = After::ToField;
            return;
        }
        case After::ToField:
            if (device == Device::Pointer) {
                if (platform::ui_testing::Click("inputNome")) after_ = After::Typing;
            } else if (FocusOn("inputNome")) {
                after_ = After::Typing;
            }
            return;
        case After::Typing: {
            platform::InputEvent text{platform::InputEvent::Type::Text};
            text.text = name;
            Queue(text);
            // The text and its confirmation go out in separate steps.
            after_ = After::Saving;
            return;
        }
        case After::Saving:
            // Enter in the field with a gamepad's on-screen keyboard, the save button with a mouse.
            if (device == Device::Pointer) {
                if (Press("btSalvar")) after_ = After::WaitBoard;
            } else {
                Queue(platform::InputEvent{platform::InputEvent::Type::KeyDown, platform::Key::Enter});
                Queue(platform::InputEvent{platform::InputEvent::Type::KeyUp, platform::Key::Enter});
                after_ = After::WaitBoard;
            }
            return;
        case After::WaitBoard:
            if (!platform::ui_testing::VisibleInHierarchy("TelaPlacares")) return;
            after_ = afterMatch == AfterMatch::PlayAgain ? After::CloseBoard : After::Done;
            doneWith_ = gm;
            return;
        case After::CloseBoard:
            if (device == Device::Pointer) {
                if (Press("btVoltarPlacares")) after_ = After::ToReplay;
            } else {
                platform::InputEvent b{platform::InputEvent::Type::PadDown};
                b.pad = platform::GamepadButton::B;
                Queue(b);
                b.type = platform::InputEvent::Type::PadUp;
                Queue(b);
                after_ = After::ToReplay;
            }
            return;
        case After::ToReplay:
            // The replay button is tried only after the board has gone from view.
            if (platform::ui_testing::VisibleInHierarchy("TelaPlacares")) return;
            if (Press("btJogarDeNovo")) after_ = After::WaitNewMatch;
            return;
        case After::WaitNewMatch: return;  // the next match's first frame ends the path
        case After::Done:
            // Done with an earlier match (the one replayed): this one ends anew.
            if (afterMatch != AfterMatch::Stop && doneWith_.Get() != gm) after_ = After::WaitReady;
            return;
    }
}

void Bot::BeforeFrame() {
    zalvora::GameManager* gm = Gm();
    // A match counts as new when the manager differs from the last one seen and has not ended yet.
    if (gm && gm != match_.Get() && !gm->Acabou()) {
        // A new match (a reload of the scene): play it from its first kick.
        ++matchesStarted_;
        match_ = gm;
        phase_ = Phase::Waiting;
        revives_ = 0;
        // After a replay the state becomes Done, not None; doneWith_ still holds the earlier
        // match, so the end of this one leads Done to WaitReady.
        after_ = after_ == After::WaitNewMatch ? After::Done : After::None;
    }
    if (!gm) return;
    if (gm->Acabou()) {
        AfterMatchStep();
        return;
    }
    if (ReviveOffered()) {
        AnswerRevive();
        return;
    }
    // Clears what is left of a revive pause, so that the next offer is answered at once.
    waitFrames_ = 0;
    zalvora::Bola* bola = gm->bola.Get();
    if (!bola) return;
    switch (phase_) {
        case Phase::Waiting:
            // The target is drawn only when the ball can be kicked, once per attempt.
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
            // Released a frame after the press, with the target projected through the camera as it
            // stands now.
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
            // The aim point's travel in one frame at 60 frames a second: a speed of 6 gives 0.1.
            // Being within one step counts as arrived, since a full push could overshoot anything
            // closer.
            const float step = bola->velMiraGamepad / 60.0f;
            const bool there = std::fabs(dx) <= step && std::fabs(dy) <= step;
            // After 600 steps short of the target, the kick is taken from wherever the point has
            // got to.
            if (there || ++steerFrames_ > 600) {
                // The stick is centred before the tap, so the aim point does not drift on.
                Axis(0, 0);
                Axis(1, 0);
                TapA();
                phase_ = Phase::InFlight;
                ++kicks_;
                return;
            }
            // Each axis is pushed fully or not at all: with the target at x = -2 and the point at
            // 1, dx is -3 and the push is +1.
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
    // Latched on every frame of the flight and cleared only when the next target is drawn, so a
    // brief touch still counts when the kick is judged.
    if (zalvora::Goleiro* g = gm->goleiro.Get(); g && g->Defendeu()) keeperTouched_ = true;
    if (!bola) return;
    // A press that did not become a kick (e.g. refused): try again.
    if (!bola->Chutou() && !gm->temNovoChute && !gm->errouChute) {
        // The next BeforeFrame then picks a fresh target and starts over.
        if (bola->podeChutar) phase_ = Phase::Waiting;
        return;
    }
    // Still undecided: no new kick, no miss, no end and no revive offer yet.
    if (!gm->temNovoChute && !gm->errouChute && !gm->Acabou() && !ReviveOffered()) return;
    KickOutcome o;
    // The order settles overlaps: a ball the keeper touched that then lost its way is Saved, not
    // Lost. Wide is whatever remains.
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
