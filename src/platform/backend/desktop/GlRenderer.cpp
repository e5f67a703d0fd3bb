#include "platform/backend/desktop/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/backend/desktop/DesktopWindow.h"
#include "platform/backend/desktop/GlGui.h"
#include "platform/backend/desktop/GlProgram.h"
#include "platform/backend/desktop/GlResources.h"
#include "platform/backend/desktop/GlWorld.h"
#include "platform/backend/desktop/GlWorldTarget.h"
#include "platform/backend/desktop/PngWriter.h"
#include "platform/backend/desktop/RenderScale.h"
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

// Samples per pixel for smooth edges: 4 where the driver offers them.
constexpr int kAaSamples = 4;

// Multisampling costs a software rasterizer per sample: 4 samples at full
// size took about three times the plain frame on llvmpipe, while 4 samples
// at half size (as many samples as the window has pixels) cost about 1.5
// times it and look smooth once scaled up. A cheaper edge-smoothing pass
// on the finished picture measured worse still (dependent texture reads
// at full resolution). So with anti-aliasing a software frame starts at
// half size; without, at full size, going down only if frames are slow.
// Where even half size with samples is far over the frame budget
// (RenderScale::kSmoothEdgesMs), the samples go and the measuring starts
// again at full size.
float SoftwareStartScale(const RenderOptions& o) { return o.antialiasing ? RenderScale::kMin : 1.f; }
}  // namespace

struct GlRenderer::Impl {
    Impl(bool gles, const RenderOptions& o, bool software)
        : resources(true),
          gui(resources, gles),
          world(resources, gles),
          scale(o.renderScale, software, SoftwareStartScale(o)) {}
    GlResources resources;
    GlGui gui;
    GlWorld world;
    GlWorldTarget target;
    RenderScale scale;
    int samples = 1;       // asked for
    int usedSamples = 1;   // in the last frame
    float usedScale = 1.f;
    std::chrono::steady_clock::time_point frameStart;
};

GlRenderer::GlRenderer(DesktopWindow& window, const RenderOptions& options) : window_(window) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Write(std::string("OpenGL ") + (version ? version : "?") + " on " + (renderer ? renderer : "?"));
    software_ = SoftwareRasterizer(renderer);
    impl_ = std::make_unique<Impl>(window.gles(), options, software_);
    if (options.antialiasing) impl_->samples = std::min(kAaSamples, GlWorldTarget::MaxSamples());
    if (impl_->samples < 2) impl_->samples = 1;
    ok_ = impl_->gui.ok() && impl_->world.ok();
}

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
    impl_->frameStart = std::chrono::steady_clock::now();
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
    const float scale = impl_->scale.scale();
    const int ww = std::max(1, static_cast<int>(std::lround(sw * scale)));
    const int wh = std::max(1, static_cast<int>(std::lround(sh * scale)));
    const bool offscreen =
        hasCamera && (scale < 1.f || impl_->samples > 1) && impl_->target.Bind(ww, wh, impl_->samples);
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
    if (hasCamera) drawCalls_ += impl_->world.Draw(view, f);
    if (offscreen) {
        // Painted as a quad by the interface's program: a blit would cost a
        // software rasterizer shader compiles of its own in the first frame.
        // Not counted as a draw call of the scene, as the blit was not.
        const GLuint tex = impl_->target.Resolve(sw, sh);
        if (impl_->gui.DrawImage(tex, sw, sh) == 0) impl_->target.BlitToWindow(sw, sh);
    }
    if (auto* ui = e->FindModule<UiModule>()) drawCalls_ += impl_->gui.Draw(ui->canvasDrawList(), sw, sh);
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
    window_.Swap();
    // The swap waits for the rasterizer: this is the frame's drawing time.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - impl_->frameStart).count();
    if (impl_->scale.AddFrame(ms) && impl_->scale.settled()) {
        char line[160];
        if (impl_->scale.overBudget() && impl_->scale.measuredMs() > RenderScale::kSmoothEdgesMs &&
            impl_->samples > 1) {
            // Smooth edges are not affordable here: a steady frame matters
            // more. Measured again from full size without them (the stored
            // choice stays as it is, for a faster machine).
            std::snprintf(line, sizeof line,
                          "anti-aliasing off: a frame of %.1f ms at render scale %.3g is over %.0f ms "
                          "(software rasterizer)",
                          impl_->scale.measuredMs(), impl_->scale.scale(), RenderScale::kSmoothEdgesMs);
            impl_->samples = 1;
            impl_->scale.Restart(1.f);
        } else {
            std::snprintf(line, sizeof line, "render scale %.3g chosen from a frame of %.1f ms (software rasterizer)",
                          impl_->scale.scale(), impl_->scale.measuredMs());
        }
        Log::Write(line);
    }
}

}  // namespace platform::desktop
