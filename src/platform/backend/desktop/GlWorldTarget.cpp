#include "platform/backend/desktop/GlWorldTarget.h"

#include <string>

#include "platform/core/Log.h"

namespace platform::desktop {

namespace {

GLuint Renderbuffer(GLenum format, int width, int height, int samples) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    return rb;
}

}  // namespace

GlWorldTarget::~GlWorldTarget() { Free(); }

void GlWorldTarget::Free() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    for (GLuint rb : {color_, depth_, resolveColor_})
        if (rb) glDeleteRenderbuffers(1, &rb);
    fbo_ = color_ = depth_ = resolveFbo_ = resolveColor_ = 0;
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
    color_ = Renderbuffer(GL_RGBA8, width, height, samples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    depth_ = Renderbuffer(GL_DEPTH_COMPONENT24, width, height, samples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    GLint got = 1;
    if (ok && samples > 1) {
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &got);
        // A multisampled target is resolved at its own size, then scaled.
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        resolveColor_ = Renderbuffer(GL_RGBA8, width, height, 1);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!ok) {
        Log::Write("offscreen world target " + std::to_string(width) + "x" + std::to_string(height) + " with " +
                   std::to_string(samples) + " samples refused by the driver: drawing to the window");
        Free();
        failed_ = true;
        return false;
    }
    width_ = width;
    height_ = height;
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

void GlWorldTarget::BlitToWindow(int screenWidth, int screenHeight) {
    GLuint source = fbo_;
    if (resolveFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolveFbo_;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const bool same = width_ == screenWidth && height_ == screenHeight;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
}

}  // namespace platform::desktop
