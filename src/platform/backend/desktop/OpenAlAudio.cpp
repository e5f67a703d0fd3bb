#include "platform/backend/desktop/OpenAlAudio.h"

#include <al.h>
#include <alc.h>

#include <cstdlib>

#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"

namespace platform::desktop {

struct OpenAlAudio::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

OpenAlAudio::OpenAlAudio() : impl_(std::make_unique<Impl>()) {
    // OpenAL Soft's own error lines would repeat what our one line says.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    impl_->device = alcOpenDevice(nullptr);
    if (!impl_->device) {
        Log::Write("no audio device, the game runs silent");
        return;
    }
    impl_->context = alcCreateContext(impl_->device, nullptr);
    if (!impl_->context || !alcMakeContextCurrent(impl_->context)) {
        Log::Write("no audio device, the game runs silent");
        if (impl_->context) alcDestroyContext(impl_->context);
        alcCloseDevice(impl_->device);
        impl_->context = nullptr;
        impl_->device = nullptr;
        return;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

OpenAlAudio::~OpenAlAudio() {
    if (impl_->context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(impl_->context);
    }
    if (impl_->device) alcCloseDevice(impl_->device);
}

bool OpenAlAudio::hasDevice() const { return impl_->context != nullptr; }

void OpenAlAudio::AfterLateUpdate(float) {
    if (!hasDevice()) return;
    alListenerf(AL_GAIN, AudioListener::volume());
}

void OpenAlAudio::OnSceneUnloaded() {}

}  // namespace platform::desktop
