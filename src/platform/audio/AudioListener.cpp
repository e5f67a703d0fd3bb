#include "platform/audio/AudioListener.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {
namespace {
// Holds the volume for the running engine, so that a new engine starts at 1.
struct ListenerState final : EngineModule {
    float volume = 1.0f;
};
}  // namespace

float AudioListener::volume() { return Engine::Current()->GetModule<ListenerState>().volume; }

void AudioListener::SetVolume(float v) {
    Engine::Current()->GetModule<ListenerState>().volume = std::clamp(v, 0.0f, 1.0f);
}

}  // namespace platform
