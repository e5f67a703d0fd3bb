#pragma once
// The size in pixels of the surface the current GL context draws into, as
// the window system has it. After a change of mode that nothing carried out
// (full screen asked for with no window manager to grant it) SDL reports
// the size it asked for; the surface keeps the one it really has.

namespace platform::desktop {

struct SurfaceSize {
    int width = 0, height = 0;
    // The surface is measured in the window's own units (X11: no scale
    // between window and drawable).
    bool windowUnits = false;
};

// False when the window system cannot be asked (then trust SDL): only a
// GLX context on X11 is asked.
bool CurrentSurfaceSize(SurfaceSize& out);

}  // namespace platform::desktop
