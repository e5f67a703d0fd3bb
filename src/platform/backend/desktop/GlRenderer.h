#pragma once
// The OpenGL renderer, plugged into the engine's frame: Render() draws the
// world from the main camera, EndGui() draws the interface and the GUI
// passes on top, Present() serves screenshot requests and swaps.
// GPU copies of meshes and textures are made once and kept by identity.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/desktop/GlWorld.h"
#include "platform/backend/desktop/RenderQuality.h"
#include "platform/core/EngineModule.h"

namespace platform::desktop {

class DesktopWindow;

struct RenderOptions {
    // The world's resolution against the window's, in (0, 1]; 0 chooses it
    // once at start (RenderQualityChoice).
    float renderScale = 0.f;
    // Smooth edges: multisampling on a GPU, a smoothing pass over the world
    // on a software rasterizer or where the driver has no multisampling.
    bool antialiasing = true;
    // Samples per pixel for smooth edges, in place of the choice (0); 1
    // asks for the smoothing pass.
    int samples = 0;
    // A software rasterizer's fill rate measured at an earlier start: used
    // when it names this driver, else measured again where it matters.
    FillRate fill;
    // Where linked programs are kept between runs (the driver's binaries);
    // empty: compiled at every start.
    std::string programCacheDir;
};

class GlRenderer : public EngineModule {
public:
    explicit GlRenderer(DesktopWindow& window, const RenderOptions& options = {});
    ~GlRenderer() override;

    int order() const override { return module_order::kRenderer; }
    bool ok() const { return ok_; }

    void Render() override;
    void EndGui() override;
    void Present() override;

    // The pixels of the frame drawn so far (RGBA, rows bottom-up).
    std::vector<std::uint8_t> ReadPixels(int& width, int& height) const;
    // Draw calls issued in the last frame (for the benchmarks and tests).
    int drawCalls() const { return lastDrawCalls_; }
    // The world pass's own figures of the last frame.
    const GlWorld::FrameStats& worldStats() const;
    // Mesh and texture uploads since the start (a steady scene makes none).
    std::uint64_t uploads() const;
    // The world's scale and samples per pixel in the last frame.
    float renderScale() const;
    int samples() const;
    // Whether the world's edges were smoothed as it was painted (last frame).
    bool edgeSmoothing() const;
    bool softwareRasterizer() const { return software_; }
    // The fill rate used for the choice (measured now or given); its
    // driver is empty on hardware GL.
    const FillRate& fillRate() const;

    // Distance fog of the world pass; the clear colour follows it.
    FogSettings fog;
    bool fogFollowsBackground = true;  // fog colour = the camera's background

private:
    // The main camera's matrices and background; false without a camera.
    bool MainCamera(CameraView& view, glm::vec4& background, bool& clearColor) const;
    struct Impl;
    DesktopWindow& window_;
    std::unique_ptr<Impl> impl_;
    bool ok_ = false;
    bool software_ = false;
    int drawCalls_ = 0;
    int lastDrawCalls_ = 0;
    std::uint64_t frames_ = 0;  // presented
};

}  // namespace platform::desktop
