#include "platform/backend/desktop/DesktopBackend.h"

#include "platform/backend/desktop/GlRenderer.h"
#include "platform/backend/desktop/LifecycleWatch.h"
#include "platform/backend/desktop/OpenAlAudio.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Background.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ScreenCapture.h"
#include "platform/store/KeyValueStore.h"

namespace platform::desktop {

bool DesktopBackend::AntialiasingSetting(KeyValueStore& store, std::optional<bool> asked) {
    constexpr const char* kKey = "antialiasing";
    if (!asked) return store.GetInt(kKey, 1) != 0;
    store.SetInt(kKey, *asked ? 1 : 0);
    store.Save();
    return *asked;
}

bool DesktopBackend::WorldMayDrawIntoWindow(const KeyValueStore& store, const DesktopOptions& options) {
    const bool smooth = options.antialiasing ? *options.antialiasing : store.GetInt("antialiasing", 1) != 0;
    const float scale = RenderQualityChoice::Clamp(options.render.renderScale);
    return !smooth && !(scale > 0.f && scale < 1.f);
}

namespace {
constexpr const char* kDriverKey = "renderDriver";
constexpr const char* kFillKey = "renderFillMs";
}  // namespace

FillRate DesktopBackend::RememberedFillRate(const KeyValueStore& store) {
    FillRate f;
    const auto driver = store.FindString(kDriverKey);
    const auto ms = store.FindFloat(kFillKey);
    if (!driver || !ms) return f;
    f.driver = *driver;
    f.msPerMegapixel = *ms;
    if (!f.valid()) {
        Log::Write("remembered fill rate " + std::to_string(*ms) + " is not a measured time: measured again");
        return FillRate{};
    }
    return f;
}

void DesktopBackend::RememberFillRate(KeyValueStore& store, const FillRate& fill) {
    if (fill.driver.empty() || !fill.valid()) return;
    const FillRate old = RememberedFillRate(store);
    if (old.driver == fill.driver && static_cast<float>(old.msPerMegapixel) == static_cast<float>(fill.msPerMegapixel))
        return;
    store.SetString(kDriverKey, fill.driver);
    store.SetFloat(kFillKey, static_cast<float>(fill.msPerMegapixel));
    store.Save();
}

std::unique_ptr<DesktopBackend> DesktopBackend::Begin(const DesktopOptions& options) {
    std::unique_ptr<DesktopBackend> b(new DesktopBackend());
    // SDL's video calls belong on the thread that initialised it, the main
    // one: the window opens here (the caller may build its first frame on a
    // helper thread meanwhile).
    b->opened_ = b->window_.Open(options.window);
    b->audioWanted_ = options.audio;
    b->render_ = options.render;
    b->antialiasing_ = options.antialiasing;
    return b;
}

bool DesktopBackend::Finish(Engine& engine) {
    if (!opened_ || !window_.Attach()) return false;
    // Made now: a module created inside a hook would change the list being walked.
    engine.GetModule<ScreenCaptureQueue>();
    engine.InstallModule(std::make_unique<LifecycleWatch>(engine));
    window_.UpdateSize(engine);
    // Kept in render_: a renderer made again after a lost context takes the
    // same choices, without measuring the fill rate again.
    render_.antialiasing = AntialiasingSetting(engine.store(), antialiasing_);
    render_.fill = RememberedFillRate(engine.store());
    const std::string& data = engine.config().dataDir;
    render_.programCacheDir = data.empty() ? std::string() : data + "/shaders";
    auto renderer = std::make_unique<GlRenderer>(window_, render_);
    if (!renderer->ok()) return false;
    RememberFillRate(engine.store(), renderer->fillRate());
    render_.fill = renderer->fillRate();
    engine.InstallModule(std::move(renderer));
    // Started only now that the engine's log file is open: a missing device
    // is said in the log, not just on standard error.
    if (audioWanted_) {
        OpenAlAudio::QuietOpenAlLog();
        // Posted and run on the main thread, as PumpEvents reads audio_ there.
        FirstFrameGate::Post([this, alive = std::weak_ptr<bool>(alive_)] {
            if (alive.expired()) return;
            audio_ = StartInBackground("the audio device", [] { return OpenAlAudio::Open(); });
        });
    }
    return true;
}

std::unique_ptr<DesktopBackend> DesktopBackend::Start(Engine& engine, const DesktopOptions& options) {
    DesktopOptions o = options;
    o.window.depth = o.window.depth && WorldMayDrawIntoWindow(engine.store(), o);
    auto b = Begin(o);
    if (!b->Finish(engine)) return nullptr;
    return b;
}

DesktopBackend::~DesktopBackend() = default;

void DesktopBackend::RebuildRenderer(Engine& engine) {
    Log::Write("OpenGL context lost: meshes, textures and programs made again");
    // The old renderer goes first: its names mean nothing in the new
    // context (deleting them there does nothing), and must not take the
    // new renderer's once those are handed out.
    engine.RemoveModule<GlRenderer>();
    auto renderer = std::make_unique<GlRenderer>(window_, render_);
    if (!renderer->ok()) {
        Log::Write("the renderer cannot be made again: the window shows nothing more");
        return;
    }
    engine.InstallModule(std::move(renderer));
}

void DesktopBackend::PumpEvents(Engine& engine) {
    window_.PumpEvents(engine);
    if (window_.TakeContextLost()) RebuildRenderer(engine);
    // Ready, or deferred (no thread could be had: it opens here, now).
    if (audio_.valid() && audio_.wait_for(std::chrono::seconds(0)) != std::future_status::timeout) {
        // Sounds already started are started again on the new mixer.
        if (auto mixer = audio_.get()) {
            engine.GetModule<AudioSystem>().InstallMixer(std::move(mixer));
            engine.GetModule<OpenAlListener>();
        }
    }
}

}  // namespace platform::desktop
