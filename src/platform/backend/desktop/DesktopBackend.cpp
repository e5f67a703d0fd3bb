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
    if (options.audio) {
        if (auto mixer = OpenAlAudio::Open()) {
            engine.GetModule<AudioSystem>().InstallMixer(std::move(mixer));
            engine.GetModule<OpenAlListener>();
        }
    }
    return b;
}

}  // namespace platform::desktop
