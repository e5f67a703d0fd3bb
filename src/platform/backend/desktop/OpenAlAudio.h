#pragma once
// The OpenAL Soft mirror of the engine's sound: after every LateUpdate the
// listener gain follows the listener volume and every playing source has an
// OpenAL source with its clip, pitch, gain, loop and position.
// No audio device: one log line, then silence; nothing else changes.
#include <memory>

#include "platform/core/EngineModule.h"

namespace platform::desktop {

class OpenAlAudio : public EngineModule {
public:
    OpenAlAudio();
    ~OpenAlAudio() override;
    int order() const override { return 950; }
    bool hasDevice() const;
    void AfterLateUpdate(float delta) override;
    void OnSceneUnloaded() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::desktop
