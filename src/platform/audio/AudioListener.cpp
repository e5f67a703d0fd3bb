/*
 * Passes both calls on to the running engine's AudioSystem, which stores and clamps the volume.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"

namespace platform {

float AudioListener::volume() { return AudioSystem::Get().listenerVolume(); }

void AudioListener::SetVolume(float v) { AudioSystem::Get().SetListenerVolume(v); }

}  // namespace platform
