#pragma once
// A player made of code: it plays the match only through input, as a person
// would. With the pointer it presses on the ball where the camera shows it
// and releases over the chosen point of the goal; with a gamepad it steers
// the aim point with the axes and presses "Fire1". It reads the scene only to
// know where things are on screen and to tell what became of each kick.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/managers/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace content {

enum class KickOutcome { Goal, Saved, Wide, Lost, Rocks };
const char* ToString(KickOutcome o);

class Bot {
public:
    enum class Aim { InsideGoal, Wide, Rocks };
    enum class Device { Pointer, Gamepad };

    explicit Bot(platform::Engine& engine, std::uint32_t seed = 1) : engine_(&engine), rng_(seed) {}

    Aim aim = Aim::InsideGoal;
    Device device = Device::Pointer;
    // When set, the bot aims here (world point on the goal plane) instead of
    // choosing at random.
    std::function<glm::vec3()> chooseTarget;
    // At the revive offer: accept (true) or decline, by the panel's buttons.
    bool acceptRevive = true;
    // Accepts at most this many offers, declining the rest (-1: no limit).
    int maxRevives = -1;
    // After the last kick: stop there, or go through the game-over screen:
    // save the result under `name` (name field, save button) and read the
    // leaderboard it opens, then (PlayAgain) go back and press play again.
    enum class AfterMatch { Stop, SaveAndShowLeaderboard, PlayAgain };
    AfterMatch afterMatch = AfterMatch::Stop;
    std::string name = "Demo";
    // Called once per kick with its outcome.
    std::function<void(KickOutcome)> onOutcome;

    // Queues this frame's input; call before every engine frame.
    void BeforeFrame();
    // Reads what happened; call after every engine frame.
    void AfterFrame();

    int kicks() const { return kicks_; }
    const std::vector<KickOutcome>& outcomes() const { return outcomes_; }
    bool matchOver() const;
    // The after-match path is done: the leaderboard is open (its screen
    // shows the saved result), or a new match has started.
    bool finished() const { return after_ == After::Done; }
    int matchesStarted() const { return matchesStarted_; }

    // A point of the goal mouth (on the goal plane), at random.
    glm::vec3 RandomPointInGoal();
    // Screen position (pixels, origin bottom-left) of a world point through the match camera.
    static glm::vec2 ToScreen(const glm::vec3& world);

private:
    enum class Phase { Waiting, Pressed, Steering, InFlight };
    enum class After { None, WaitReady, ToField, Typing, Saving, WaitBoard, CloseBoard, ToReplay, WaitNewMatch, Done };
    glm::vec3 Target();
    void AnswerRevive();
    void AfterMatchStep();
    // Presses a widget as this bot's device does: a click, or the focus
    // moved onto it with the stick and A. False while still on the way.
    bool Press(const char* widget);
    // Moves the selection focus one step toward the widget; true once it is there.
    bool FocusOn(const char* widget);
    bool Wait(int frames);

    platform::Engine* engine_;
    std::mt19937 rng_;
    Phase phase_ = Phase::Waiting;
    glm::vec3 target_{0.0f};
    int kicks_ = 0;
    int steerFrames_ = 0;
    std::vector<KickOutcome> outcomes_;
    bool keeperTouched_ = false;
    After after_ = After::None;
    int waitFrames_ = 0;
    int tries_ = 0;
    bool stickHeld_ = false;
    // The focus a push of the stick started from, and whether that push
    // went along the other axis (the focus keeps to its row sideways, so
    // a push that moved nothing is tried the other way next).
    platform::Ref<platform::SceneObject> pushedFrom_;
    bool otherAxis_ = false;
    int matchesStarted_ = 0;
    int revives_ = 0;
    platform::Ref<zalvora::GameManager> match_;     // the match being played
    platform::Ref<zalvora::GameManager> doneWith_;  // the match whose after-match path is done
};

}  // namespace content
