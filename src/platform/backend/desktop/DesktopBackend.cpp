#include "platform/backend/desktop/DesktopBackend.h"

#include "platform/backend/desktop/GlRenderer.h"
#include "platform/backend/desktop/OpenAlAudio.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ScreenCapture.h"

namespace platform::desktop {

std::unique_ptr<DesktopBackend> DesktopBackend::Start(Engine& engine, const DesktopOptions& options) {
    std::unique_ptr<DesktopBackend> b(new DesktopBackend());
    if (!b->window_.Open(options.window)) return nullptr;
    // Made now: a module created inside a hook would change the list being walked.
    engine.GetModule<ScreenCaptureQueue>();
    engine.SetScreenSize(b->window_.drawableWidth(), b->window_.drawableHeight());
    auto renderer = std::make_unique<GlRenderer>(b->window_);
    if (!renderer->ok()) return nullptr;
    engine.InstallModule(std::move(renderer));
    if (options.audio) b->audio_ = std::async(std::launch::async, [] { return OpenAlAudio::Open(); });
    return b;
}

DesktopBackend::~DesktopBackend() = default;

void DesktopBackend::PumpEvents(Engine& engine) {
    window_.PumpEvents(engine);
    if (audio_.valid() && audio_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        // Sounds already started are started again on the new mixer.
        if (auto mixer = audio_.get()) {
            engine.GetModule<AudioSystem>().InstallMixer(std::move(mixer));
            engine.GetModule<OpenAlListener>();
        }
    }
}

}  // namespace platform::desktop
