#include "platform/backend/desktop/GlRenderer.h"

#include <epoxy/gl.h>

#include "platform/backend/desktop/DesktopWindow.h"
#include "platform/backend/desktop/GlGui.h"
#include "platform/backend/desktop/GlProgram.h"
#include "platform/backend/desktop/GlResources.h"
#include "platform/backend/desktop/GlWorld.h"
#include "platform/backend/desktop/PngWriter.h"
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
}  // namespace

struct GlRenderer::Impl {
    // On a software rasterizer, choosing a mip level per pixel is the most
    // expensive part of a frame (about 1 ms of 5 at 1280 x 800); the game's
    // procedural textures are smooth enough to go without.
    Impl(bool gles, bool software) : resources(!software), gui(resources, gles), world(resources, gles) {}
    GlResources resources;
    GlGui gui;
    GlWorld world;
};

GlRenderer::GlRenderer(DesktopWindow& window) : window_(window) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Write(std::string("OpenGL ") + (version ? version : "?") + " on " + (renderer ? renderer : "?"));
    impl_ = std::make_unique<Impl>(window.gles(), SoftwareRasterizer(renderer));
    ok_ = impl_->gui.ok() && impl_->world.ok();
}

GlRenderer::~GlRenderer() = default;

std::uint64_t GlRenderer::uploads() const { return impl_->resources.uploads(); }

bool GlRenderer::MainCamera(CameraView& view, glm::vec4& background) const {
    Camera* cam = Camera::main();
    if (!cam) return false;
    view.view = cam->worldToCameraMatrix();
    view.projection = cam->projectionMatrix();
    view.position = cam->transform().position();
    background = cam->backgroundColor();
    return true;
}

void GlRenderer::Render() {
    drawCalls_ = 0;
    Engine* e = Engine::Current();
    glViewport(0, 0, e->screenWidth(), e->screenHeight());
    CameraView view;
    glm::vec4 background(0.f, 0.f, 0.f, 1.f);
    const bool hasCamera = MainCamera(view, background);
    // Far things fade into the sky behind them.
    FogSettings f = fog;
    if (fogFollowsBackground) f.color = glm::vec3(background);
    glClearColor(background.r, background.g, background.b, 1.f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (hasCamera) drawCalls_ += impl_->world.Draw(view, f);
    if (auto* ui = e->FindModule<UiModule>())
        drawCalls_ += impl_->gui.Draw(ui->canvasDrawList(), e->screenWidth(), e->screenHeight());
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
    auto* queue = Engine::Current()->FindModule<ScreenCaptureQueue>();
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
}

}  // namespace platform::desktop
