/*
 * Builds and reuses an offscreen framebuffer for the world, then hands its colour back as a
 * texture or copies it to the window. Bind comes first and rebuilds the buffers only when the size
 * or the requested sample count changes. After drawing, Resolve or BlitToWindow turns several
 * samples into one where needed and returns to the window's framebuffer. BindSecondColor adds a
 * second colour texture of the same size and depends on an earlier successful Bind. All of it
 * needs the GL context current, and a driver refusal is remembered so that it is not tried again.
 */
#include "platform/backend/desktop/GlWorldTarget.h"

#include <string>

#include "platform/core/Log.h"

namespace platform::desktop {

namespace {

// Returns a name the caller owns, and leaves the renderbuffer bound.
GLuint Renderbuffer(GLenum format, int width, int height, int samples) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    // Uses the same test as Build, so colour and depth get storage with matching sample counts; a
    // mismatch would make the framebuffer incomplete.
    if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    return rb;
}

// The colour the window is painted from. Sampled like the interface's
// textures (RGBA, linear, a mipmapped minifying filter, clamped) so a
// software rasterizer reuses the interface's shader variant for it; with
// one level only, it always samples level 0.
GLuint ColorTexture(int width, int height) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // The null pointer reserves storage without filling it, so the contents are undefined until
    // something is drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return tex;
}

}  // namespace

GlWorldTarget::~GlWorldTarget() { Free(); }

// Zeroing every name and size makes a second call harmless and forces the next Bind to build. The
// two failure flags are left alone, so a refusal outlasts Release.
void GlWorldTarget::Free() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (secondFbo_) glDeleteFramebuffers(1, &secondFbo_);
    for (GLuint rb : {color_, depth_})
        if (rb) glDeleteRenderbuffers(1, &rb);
    for (GLuint tex : {texture_, secondTexture_})
        if (tex) glDeleteTextures(1, &tex);
    fbo_ = color_ = depth_ = resolveFbo_ = texture_ = secondFbo_ = secondTexture_ = 0;
    width_ = height_ = samples_ = askedSamples_ = 0;
}

int GlWorldTarget::MaxSamples() {
    GLint n = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &n);
    return n;
}

bool GlWorldTarget::Build(int width, int height, int samples) {
    Free();
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // Without samples the world is drawn straight into the texture.
    if (samples > 1) {
        color_ = Renderbuffer(GL_RGBA8, width, height, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    } else {
        texture_ = ColorTexture(width, height);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    }
    depth_ = Renderbuffer(GL_DEPTH_COMPONENT24, width, height, samples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    GLint got = 1;
    // With one sample this block is skipped: texture_ is already the drawing target, resolveFbo_
    // stays 0 and got stays 1.
    if (ok && samples > 1) {
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &got);
        // A multisampled target is resolved at its own size, then scaled.
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        texture_ = ColorTexture(width, height);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!ok) {
        Log::Write("offscreen world target " + std::to_string(width) + "x" + std::to_string(height) + " with " +
                   std::to_string(samples) + " samples refused by the driver: drawing to the window");
        // Also drops a partly built target, so fbo_ is 0 and BindSecondColor returns 0 as well.
        Free();
        failed_ = true;
        return false;
    }
    width_ = width;
    height_ = height;
    // Bind compares against the requested count, not the granted one. If 3 is asked and the driver
    // gives 4, comparing with 4 would rebuild the target on every call.
    askedSamples_ = samples;
    samples_ = got > 1 ? got : 1;
    return true;
}

bool GlWorldTarget::Bind(int width, int height, int samples) {
    if (failed_ || width <= 0 || height <= 0) return false;
    if (width != width_ || height != height_ || samples != askedSamples_ || !fbo_) {
        if (!Build(width, height, samples)) return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width, height);
    return true;
}

GLuint GlWorldTarget::BindSecondColor() {
    if (secondFailed_ || !fbo_) return 0;
    if (!secondFbo_) {
        glGenFramebuffers(1, &secondFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, secondFbo_);
        secondTexture_ = ColorTexture(width_, height_);
        // Colour only: with no depth attachment, the depth test has no effect in this pass.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, secondTexture_, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Write("second world colour " + std::to_string(width_) + "x" + std::to_string(height_) +
                       " refused by the driver: painted without it");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &secondFbo_);
            glDeleteTextures(1, &secondTexture_);
            secondFbo_ = secondTexture_ = 0;
            secondFailed_ = true;
            return 0;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, secondFbo_);
    glViewport(0, 0, width_, height_);
    return secondTexture_;
}

GLuint GlWorldTarget::Resolve(int screenWidth, int screenHeight) {
    // Only a multisampled target has this framebuffer; otherwise the world is already in texture_.
    // The texture remains owned by this object, and a rebuild or Release deletes it.
    if (resolveFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    return texture_;
}

void GlWorldTarget::BlitToWindow(int screenWidth, int screenHeight) {
    Resolve(screenWidth, screenHeight);
    // Reads the single-sample copy Resolve has just filled, since a multisampled source cannot be
    // scaled in a blit.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_ ? resolveFbo_ : fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A 960x540 target on a 1920x1080 window is filtered linearly; at equal sizes pixels are
    // copied one to one.
    const bool same = width_ == screenWidth && height_ == screenHeight;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
}

}  // namespace platform::desktop
