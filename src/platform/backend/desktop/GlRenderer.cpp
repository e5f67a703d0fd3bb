#include "platform/backend/desktop/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/backend/desktop/DesktopWindow.h"
#include "platform/backend/desktop/GlGui.h"
#include "platform/backend/desktop/GlProgram.h"
#include "platform/backend/desktop/GlProgramCache.h"
#include "platform/backend/desktop/GlResources.h"
#include "platform/backend/desktop/GlWorld.h"
#include "platform/backend/desktop/GlWorldTarget.h"
#include "platform/backend/desktop/PngWriter.h"
#include "platform/backend/desktop/RenderQuality.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ScreenCapture.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiModule.h"

namespace platform::desktop {

namespace {
// Mesa's llvmpipe and softpipe, and SwiftShader, draw on the CPU.
bool SoftwareRasterizer(const char* renderer) {
    const std::string r = renderer ? renderer : "";
    return r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
           r.find("SwiftShader") != std::string::npos;
}

// The first frame's parts, as debug lines: each waits for the GL work
// before it (glFinish), so that its time is its own. Off unless debug
// lines are on, and only for one frame.
class FramePhases {
public:
    explicit FramePhases(bool on) : on_(on), last_(std::chrono::steady_clock::now()) {}
    // uploadMs: the part of it spent uploading meshes and textures (< 0: none said).
    void Mark(const char* what, double uploadMs = -1) {
        if (!on_) return;
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        char line[200];
        const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
        if (uploadMs >= 0)
            std::snprintf(line, sizeof line, "first frame: %s %.1f ms (uploads %.1f ms)", what, ms, uploadMs);
        else std::snprintf(line, sizeof line, "first frame: %s %.1f ms", what, ms);
        Log::Debug(line);
        last_ = now;
    }

private:
    bool on_;
    std::chrono::steady_clock::time_point last_;
};

// The window's size in megapixels.
double Megapixels(int w, int h) { return static_cast<double>(w) * static_cast<double>(h) / 1e6; }
}  // namespace

struct GlRenderer::Impl {
    Impl(bool gles, const std::string& cacheDir)
        : cache(cacheDir), resources(true), gui(WithCache(resources, cache), gles), world(resources, gles) {}
    // The cache is ready before the first program is built.
    static GlResources& WithCache(GlResources& r, GlProgramCache& c) {
        c.Attach();
        r.SetProgramCache(&c);
        return r;
    }
    // One window-sized pass of one fetch, timed around glFinish: the
    // fewest milliseconds per megapixel of a few tries (the load of the
    // moment only ever adds). Drawn before the first frame, which then
    // paints the window over it.
    double MeasureFill(int w, int h);
    GlProgramCache cache;
    GlResources resources;
    GlGui gui;
    GlWorld world;
    GlWorldTarget target;
    RenderQuality quality;  // chosen once
    FillRate fill;
    int usedSamples = 1;  // in the last frame
    float usedScale = 1.f;
};

double GlRenderer::Impl::MeasureFill(int w, int h) {
    using Clock = std::chrono::steady_clock;
    glViewport(0, 0, w, h);
    const GLuint tex = resources.white();
    // The first pass compiles the program and its variant: not timed.
    if (gui.DrawImage(tex, w, h) == 0) return 0;
    glFinish();
    constexpr int kTries = 3, kPasses = 1;
    double best = 0;
    for (int i = 0; i < kTries; ++i) {
        const auto start = Clock::now();
        for (int k = 0; k < kPasses; ++k) gui.DrawImage(tex, w, h);
        glFinish();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kPasses;
        if (i == 0 || ms < best) best = ms;
    }
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    return best / Megapixels(w, h);
}

GlRenderer::GlRenderer(DesktopWindow& window, const RenderOptions& options) : window_(window) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Write(std::string("OpenGL ") + (version ? version : "?") + " on " + (renderer ? renderer : "?"));
    software_ = SoftwareRasterizer(renderer);
    // Only where a driver's compile is its own cost: on a software rasterizer
    // Mesa keeps the same binaries in its shader cache, and its binary save
    // leaves an allocation LeakSanitizer reports at exit.
    impl_ = std::make_unique<Impl>(window.gles(), software_ ? std::string() : options.programCacheDir);
    ok_ = impl_->gui.ok() && impl_->world.ok();
    if (!ok_) return;
    const int w = window.drawableWidth(), h = window.drawableHeight();
    RenderFacts facts;
    facts.software = software_;
    facts.antialiasing = options.antialiasing;
    facts.maxSamples = GlWorldTarget::MaxSamples();
    facts.requestedScale = options.renderScale;
    facts.megapixels = Megapixels(w, h);
    if (software_) {
        // The fill rate only decides anything without smooth edges and
        // without a scale asked for; measured once for a driver.
        impl_->fill.driver = std::string(renderer ? renderer : "?") + " / " + (version ? version : "?");
        if (options.fill.driver == impl_->fill.driver && options.fill.valid()) {
            impl_->fill = options.fill;
        } else if (!options.antialiasing && RenderQualityChoice::Clamp(options.renderScale) == 0.f) {
            impl_->fill.msPerMegapixel = impl_->MeasureFill(w, h);
            char line[160];
            std::snprintf(line, sizeof line, "fill rate measured: %.2f ms per megapixel", impl_->fill.msPerMegapixel);
            Log::Write(line);
        }
        facts.fillMsPerMegapixel = impl_->fill.valid() ? impl_->fill.msPerMegapixel : 0;
    }
    impl_->quality = RenderQualityChoice::Choose(facts);
    char line[200];
    std::snprintf(line, sizeof line, "render scale %.3g, %d sample%s per pixel%s", impl_->quality.scale,
                  impl_->quality.samples, impl_->quality.samples == 1 ? "" : "s",
                  software_ ? " (software rasterizer)" : "");
    Log::Write(line);
}

const FillRate& GlRenderer::fillRate() const { return impl_->fill; }

float GlRenderer::renderScale() const { return impl_->usedScale; }
int GlRenderer::samples() const { return impl_->usedSamples; }

GlRenderer::~GlRenderer() = default;

std::uint64_t GlRenderer::uploads() const { return impl_->resources.uploads(); }

bool GlRenderer::MainCamera(CameraView& view, glm::vec4& background, bool& clearColor) const {
    Camera* cam = Camera::main();
    clearColor = !cam || cam->clear() == CameraClear::SolidColor;
    if (!cam) return false;
    view.view = cam->worldToCameraMatrix();
    view.projection = cam->projectionMatrix();
    view.position = cam->transform().position();
    background = cam->backgroundColor();
    return true;
}

void GlRenderer::Render() {
    FramePhases phases(frames_ == 0 && Log::debug());
    drawCalls_ = 0;
    Engine* e = Engine::Current();
    const int sw = e->screenWidth(), sh = e->screenHeight();
    CameraView view;
    glm::vec4 background(0.f, 0.f, 0.f, 1.f);
    bool clearColor = true;
    const bool hasCamera = MainCamera(view, background, clearColor);
    // Far things fade into the sky behind them.
    FogSettings f = fog;
    if (fogFollowsBackground) f.color = glm::vec3(background);
    // The world goes to an offscreen target when it is scaled or
    // multisampled, and is copied onto the window before the interface.
    // Without a camera there is no world, only the clear: straight to the
    // window (the copy would cost the splash's first frame its shaders).
    // A window without a depth buffer never gets the world itself.
    const float scale = impl_->quality.scale;
    const int samples = impl_->quality.samples;
    const int ww = std::max(1, static_cast<int>(std::lround(sw * scale)));
    const int wh = std::max(1, static_cast<int>(std::lround(sh * scale)));
    const bool offscreen =
        hasCamera && (scale < 1.f || samples > 1 || !window_.hasDepth()) && impl_->target.Bind(ww, wh, samples);
    if (!offscreen) {
        impl_->target.Release();  // no memory kept for a target not drawn to
        glViewport(0, 0, sw, sh);
    }
    impl_->usedScale = offscreen ? scale : 1.f;
    impl_->usedSamples = offscreen ? impl_->target.samples() : 1;
    glClearColor(background.r, background.g, background.b, 1.f);
    // glClearDepth is desktop GL only; ES (and GL 4.1) have the float one.
    if (window_.gles()) glClearDepthf(1.f);
    else glClearDepth(1.0);
    // A camera whose scene covers the view would have its colour painted over.
    glClear(clearColor ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    phases.Mark("target and clear");
    const double uploadsBefore = impl_->resources.uploadMs();
    if (hasCamera) drawCalls_ += impl_->world.Draw(view, f);
    phases.Mark("world", impl_->resources.uploadMs() - uploadsBefore);
    if (offscreen) {
        // Painted as a quad by the interface's program: a blit would cost a
        // software rasterizer shader compiles of its own in the first frame.
        // Not counted as a draw call of the scene, as the blit was not.
        const GLuint tex = impl_->target.Resolve(sw, sh);
        phases.Mark("resolve");
        if (impl_->gui.DrawImage(tex, sw, sh) == 0) impl_->target.BlitToWindow(sw, sh);
        phases.Mark("painted onto the window");
    }
    const double guiUploadsBefore = impl_->resources.uploadMs();
    if (auto* ui = e->FindModule<UiModule>()) drawCalls_ += impl_->gui.Draw(ui->canvasDrawList(), sw, sh);
    phases.Mark("interface", impl_->resources.uploadMs() - guiUploadsBefore);
}

void GlRenderer::EndGui() {
    Engine* e = Engine::Current();
    if (auto* ui = e->FindModule<UiModule>())
        drawCalls_ += impl_->gui.Draw(ui->guiDrawList(), e->screenWidth(), e->screenHeight());
}

std::vector<std::uint8_t> GlRenderer::ReadPixels(int& width, int& height) const {
    width = window_.drawableWidth();
    height = window_.drawableHeight();
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

void GlRenderer::Present() {
    auto* queue = Engine::Get().FindModule<ScreenCaptureQueue>();
    for (const ScreenshotRequest& r : queue ? queue->Take() : std::vector<ScreenshotRequest>{}) {
        int w = 0, h = 0;
        auto px = ReadPixels(w, h);
        // Opaque picture: the framebuffer's alpha is not the game's.
        for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
        if (WritePng(r.path, w, h, px, true)) Log::Write("screenshot saved: " + r.path);
    }
    lastDrawCalls_ = drawCalls_;
    impl_->resources.Sweep();
    FramePhases phases(frames_ == 0 && Log::debug());
    window_.Swap();
    phases.Mark("swap");
    ++frames_;
}

}  // namespace platform::desktop
