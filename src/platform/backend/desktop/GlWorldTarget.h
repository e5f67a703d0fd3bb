#pragma once
// Where the world is drawn when it is not drawn straight to the window: an
// offscreen framebuffer at a lower resolution (the render scale) and/or
// with several samples per pixel (multisampling). Its colour ends in a
// texture (resolved at its own size when multisampled), which the caller
// paints over the window, scaled up, before the interface is drawn on top
// at full resolution.
#include <epoxy/gl.h>

namespace platform::desktop {

class GlWorldTarget {
public:
    GlWorldTarget() = default;
    ~GlWorldTarget();
    GlWorldTarget(const GlWorldTarget&) = delete;
    GlWorldTarget& operator=(const GlWorldTarget&) = delete;

    // Binds a target of width × height with the given samples (1: none) and
    // sets the viewport to it; false (with one log line, once) when the
    // driver refuses it: the caller then draws to the window.
    bool Bind(int width, int height, int samples);
    // Finishes what was drawn (resolves the samples) and binds the window
    // (screenWidth × screenHeight) again; returns the texture holding it.
    GLuint Resolve(int screenWidth, int screenHeight);
    // Copies what was drawn onto the whole window, smoothing the upscale,
    // and binds the window again: for when it cannot be painted as a
    // texture.
    void BlitToWindow(int screenWidth, int screenHeight);
    // Binds a second texture of the target's size (made at the first call)
    // as where a pass over the finished colour goes, with the viewport on
    // it; 0 when the driver refuses it. Returns that texture.
    GLuint BindSecondColor();
    // Frees the target's buffers (the next Bind builds them again).
    void Release() { Free(); }
    // Samples actually used (the driver may round up), 0 while unbound.
    int samples() const { return samples_; }
    // Largest sample count the driver offers for a colour target.
    static int MaxSamples();

private:
    void Free();
    bool Build(int width, int height, int samples);
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    GLuint resolveFbo_ = 0;  // single-sample copy of a multisampled target
    GLuint texture_ = 0;     // the finished colour
    GLuint secondFbo_ = 0, secondTexture_ = 0;
    bool secondFailed_ = false;
    int width_ = 0, height_ = 0, samples_ = 0, askedSamples_ = 0;
    bool failed_ = false;
};

}  // namespace platform::desktop
