#include "platform/backend/desktop/LifecycleWatch.h"

#include "platform/core/Engine.h"

namespace platform::desktop {

LifecycleWatch::LifecycleWatch(Engine& engine) : engine_(engine) { SDL_AddEventWatch(&LifecycleWatch::OnEvent, this); }

// SDL removes a watch under the lock it calls watches with: once this
// returns, no call into this object is running or can start.
LifecycleWatch::~LifecycleWatch() { SDL_DelEventWatch(&LifecycleWatch::OnEvent, this); }

int LifecycleWatch::OnEvent(void* self, SDL_Event* event) {
    if (event->type == SDL_APP_WILLENTERBACKGROUND || event->type == SDL_APP_TERMINATING)
        static_cast<LifecycleWatch*>(self)->engine_.SaveStore();
    return 1;
}

}  // namespace platform::desktop
