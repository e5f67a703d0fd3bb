#pragma once
// Writes the store the moment SDL hears that the app goes to the background
// or is being ended. On Android those notices come on the system's own
// thread, and the app may be killed as soon as the call returns; by the
// time the game's thread would poll them it can be too late. SDL calls
// event watches inside the sending call, so the store is on disk before
// the sender goes on (the store takes its own lock for that).
//
// An engine module so that the watch goes with the engine it writes for.
#include <SDL.h>

#include "platform/core/EngineModule.h"

namespace platform {
class Engine;
}

namespace platform::desktop {

class LifecycleWatch : public EngineModule {
public:
    explicit LifecycleWatch(Engine& engine);
    ~LifecycleWatch() override;
    LifecycleWatch(const LifecycleWatch&) = delete;
    LifecycleWatch& operator=(const LifecycleWatch&) = delete;

private:
    static int OnEvent(void* self, SDL_Event* event);
    Engine& engine_;
};

}  // namespace platform::desktop
