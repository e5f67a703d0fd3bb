#pragma once
// The SDL2 window with its OpenGL context, and the SDL event pump that feeds
// the engine: keyboard, mouse, touch, text, game controllers (hot-plug),
// window size, focus and minimising.
#include <SDL.h>

#include <map>
#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace platform::desktop {

struct WindowOptions {
    int width = 1280;
    int height = 800;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Zalvora";
};

// Where a window of the asked size goes on a screen whose usable area
// (without panels and docks) is `usable`: no larger than that area, and
// centred in it. clamped: the size had to shrink.
struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool clamped = false;
};
WindowPlacement FitWindow(int width, int height, const SDL_Rect& usable);

class DesktopWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Opens the window and a GL 3.3 core context (GLES 3.0 as a fallback).
    // False, with one log line, when there is no display or no GL. Call it,
    // Attach() and PumpEvents() on the main thread: SDL wants its video there.
    bool Open(const WindowOptions& options);
    // Makes the context current here, sets the swap interval, starts text input.
    bool Attach();
    bool isOpen() const { return window_ != nullptr; }
    bool gles() const { return gles_; }

    // Reads every pending SDL event into the engine: input events are queued
    // for the next frame's input step; size, pause and quit are applied now.
    void PumpEvents(Engine& engine);
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }

    void Swap();
    // Drawable size in pixels (the engine's screen size).
    SDL_Window* sdlWindow() const { return window_; }
    int drawableWidth() const { return drawW_; }
    int drawableHeight() const { return drawH_; }

private:
    // Reads the drawable size (the window system's, where it can be asked)
    // into the engine; after every resize and every change of mode.
    void UpdateSize(Engine& engine);
    // The window's size in the units of its pointer events.
    void WindowSize(int& w, int& h) const;
    void UpdatePause(Engine& engine);
    void QueueJoysticks(Engine& engine);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool gles_ = false;
    bool fullscreen_ = false;
    int drawW_ = 0, drawH_ = 0;
    bool surfaceInWindowUnits_ = false;
    bool modeChanged_ = false;
    bool focused_ = true, minimized_ = false, background_ = false;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    bool sdlStarted_ = false;
    bool vsync_ = true;
    int pumps_ = 0;
    static inline bool glLibraryPinned_ = false;
};

}  // namespace platform::desktop
