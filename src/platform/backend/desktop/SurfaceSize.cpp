#include "platform/backend/desktop/SurfaceSize.h"

#include <dlfcn.h>

#include <initializer_list>
#if defined(__linux__) && !defined(__ANDROID__) && __has_include(<epoxy/glx.h>)
#include <epoxy/glx.h>
#define ZALVORA_HAS_GLX 1
#endif

namespace platform::desktop {

namespace {
// Only a window system library that SDL already loaded is asked: libepoxy
// ends the process when a library it is sent to cannot be loaded.
bool Loaded(std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (void* h = dlopen(n, RTLD_LAZY | RTLD_NOLOAD)) {
            dlclose(h);
            return true;
        }
    return false;
}
}  // namespace

bool CurrentSurfaceSize(SurfaceSize& out) {
    // Only X11 lets a mode change go unanswered (no window manager); EGL's
    // window systems (Wayland, Android, SDL's offscreen one) report theirs.
#ifdef ZALVORA_HAS_GLX
    // Asked of the X server, which knows the window's real geometry.
    if (Loaded({"libGLX.so.0", "libGL.so.1"}))
        if (Display* dpy = glXGetCurrentDisplay()) {
            const GLXDrawable d = glXGetCurrentDrawable();
            unsigned int w = 0, h = 0;
            if (d) {
                glXQueryDrawable(dpy, d, GLX_WIDTH, &w);
                glXQueryDrawable(dpy, d, GLX_HEIGHT, &h);
            }
            if (w > 0 && h > 0) {
                out = {static_cast<int>(w), static_cast<int>(h), true};
                return true;
            }
        }
#else
    (void)out;
#endif
    return false;
}

}  // namespace platform::desktop
