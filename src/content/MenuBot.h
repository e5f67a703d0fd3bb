#pragma once
// The demo's way through the front end, by input only: on a TV box it
// presses select at the splash; in the menu it clicks play and then the
// NORMAL mode, as a player with a mouse would. The match bot takes over
// from there.
#include "platform/core/Engine.h"

namespace content {

class MenuBot {
public:
    explicit MenuBot(platform::Engine& engine) : engine_(&engine) {}
    // Queues this frame's input; call before every engine frame.
    void BeforeFrame();
    bool done() const { return done_; }

private:
    platform::Engine* engine_;
    int pause_ = 0;  // frames to let the last action show before the next
    bool done_ = false;
};

}  // namespace content
