#pragma once
// The SDL2 window with its OpenGL context, and the SDL event pump that feeds
// the engine: keyboard, mouse, touch, text, game controllers (hot-plug),
// window size, focus and minimising.
#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "platform/input/Input.h"

#include "platform/core/Engine.h"

namespace platform::desktop {

struct WindowOptions {
    int width = 1280;
    int height = 800;
    bool fullscreen = false;
    bool vsync = true;
    // An OpenGL ES 3.0 context only, as a phone has (also asked for by the
    // environment variable ZALVORA_GLES=1); else GL 3.3 core, ES as a fallback.
    bool gles = false;
    // A depth buffer for the window: wanted only where the world may be
    // drawn straight into it (a software rasterizer keeps one the window's
    // size in memory). Without one the renderer draws the world offscreen.
    bool depth = true;
    std::string title = "Zalvora";
};

// True when the environment asks for an ES context (ZALVORA_GLES set to
// anything but "" or "0").
bool GlesRequestedByEnvironment();

// Where a window of the asked size goes on a screen whose usable area
// (without panels and docks) is `usable`: no larger than that area, and
// centred in it. clamped: the size had to shrink.
struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool clamped = false;
};
WindowPlacement FitWindow(int width, int height, const SDL_Rect& usable);

// What a display may hide at its edges. SDL 2 says nothing of cut-outs,
// so a phone keeps a margin of 6 % of its short side at both ends of its
// long one (where notches, punch holes and rounded corners sit); a screen
// without cut-outs (a desktop, a TV) keeps none.
ScreenInsets CutoutInsets(int width, int height, bool mayHaveCutouts);

class DesktopWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Opens the window and a GL 3.3 core context (GLES 3.0 as a fallback, or
    // only GLES 3.0 when the options or the environment ask for it).
    // False, with one log line, when there is no display or no GL. Call it,
    // Attach() and PumpEvents() on the main thread: SDL wants its video there.
    bool Open(const WindowOptions& options);
    // Makes the context current here, sets the swap interval, starts text input.
    bool Attach();
    bool isOpen() const { return window_ != nullptr; }
    bool gles() const { return gles_; }
    // The window's framebuffer has a depth buffer.
    bool hasDepth() const { return depthBits_ > 0; }

    // Reads every pending SDL event into the engine: input events are queued
    // for the next frame's input step; size, pause and quit are applied now.
    // Going to the background, being ended by the system and a closed
    // window write the store before the event is left.
    void PumpEvents(Engine& engine);
    // True once after the GL context was lost and replaced (the system
    // dropped it while in the background): every GL object must be made again.
    bool TakeContextLost();
    // The engine's screen size and safe insets from the drawable.
    void UpdateSize(Engine& engine);

    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }

    void Swap();
    // Drawable size in pixels (the engine's screen size).
    SDL_Window* sdlWindow() const { return window_; }
    int drawableWidth() const { return drawW_; }
    int drawableHeight() const { return drawH_; }

private:
    // The window's size in window units and the drawable's pixels per unit.
    struct PointerFrame {
        int width = 0, height = 0;
        float scaleX = 1.f, scaleY = 1.f;
    };
    // Each takes the events of its kind and says whether it did.
    bool AppEvent(Engine& engine, const SDL_Event& ev);
    bool WindowEvent(Engine& engine, const SDL_Event& ev);
    bool KeyEvent(Engine& engine, const SDL_Event& ev);
    bool PointerEvent(Engine& engine, const SDL_Event& ev, const PointerFrame& frame);
    bool FingerEvent(Engine& engine, const SDL_Event& ev, const PointerFrame& frame);
    void ControllerEvent(Engine& engine, const SDL_Event& ev);
    void QueuePointer(Engine& engine, InputEvent::Type type, float x, float y, const PointerFrame& frame);
    void CheckContext();
    // The window's size in the units of its pointer events.
    void WindowSize(int& w, int& h) const;
    void UpdatePause(Engine& engine);
    void QueueJoysticks(Engine& engine);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool gles_ = false;
    int depthBits_ = 0;
    bool fullscreen_ = false;
    int drawW_ = 0, drawH_ = 0;
    bool surfaceInWindowUnits_ = false;
    bool modeChanged_ = false;
    bool focused_ = true, minimized_ = false, background_ = false;
    bool contextLost_ = false;

    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    bool sdlStarted_ = false;
    bool vsync_ = true;
    int pumps_ = 0;
    static inline bool glLibraryPinned_ = false;
};

}  // namespace platform::desktop
