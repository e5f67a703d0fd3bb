#include "platform/backend/desktop/DesktopWindow.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/backend/desktop/KeyMap.h"
#include "platform/backend/desktop/SurfaceSize.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform::desktop {

namespace {

using T = InputEvent::Type;

// SDL's video drivers that open no window anyone can see.
bool IsInvisibleDriver(const char* name) {
    return SDL_strcasecmp(name, "offscreen") == 0 || SDL_strcasecmp(name, "dummy") == 0 ||
           SDL_strcasecmp(name, "evdev") == 0;
}

bool CreateContext(SDL_Window* w, bool gles, SDL_GLContext& out) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    out = SDL_GL_CreateContext(w);
    return out != nullptr;
}

}  // namespace

bool GlesRequestedByEnvironment() {
    const char* v = std::getenv("ZALVORA_GLES");
    return v && *v && std::string(v) != "0";
}

WindowPlacement FitWindow(int width, int height, const SDL_Rect& usable) {
    WindowPlacement p{0, 0, width, height, false};
    if (usable.w <= 0 || usable.h <= 0) return p;  // unknown: as asked
    if (width > usable.w || height > usable.h) {
        p.clamped = true;
        p.width = std::min(width, usable.w);
        p.height = std::min(height, usable.h);
    }
    p.x = usable.x + (usable.w - p.width) / 2;
    p.y = usable.y + (usable.h - p.height) / 2;
    return p;
}

ScreenInsets CutoutInsets(int width, int height, bool mayHaveCutouts) {
    if (!mayHaveCutouts || width <= 0 || height <= 0) return {};
    const int m = static_cast<int>(std::lround(0.06 * std::min(width, height)));
    if (width >= height) return {m, 0, m, 0};
    return {0, m, 0, m};
}

namespace {
bool MayHaveCutouts() {
#if defined(__ANDROID__)
    return !SDL_IsAndroidTV();
#else
    return false;
#endif
}
}  // namespace

DesktopWindow::~DesktopWindow() {
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
    controllers_.clear();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

bool DesktopWindow::Open(const WindowOptions& o) {
    // Touches arrive as finger events; SDL's mouse copies of them would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Controllers count even when the window manager never gives us the
    // focus (TV boxes, kiosks, Xvfb); losing the focus pauses the game anyway.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // With no session bus named and no runtime folder to find one in,
    // libdbus starts one of its own through the X display ("autolaunch"):
    // with a display that is not there that could wait for ever inside
    // SDL_Init. The game has no use for a bus it would have to start (SDL
    // only inhibits the screen saver and reaches input methods through it).
    if (!SDL_getenv("DBUS_SESSION_BUS_ADDRESS") && !SDL_getenv("XDG_RUNTIME_DIR"))
        SDL_setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    // Game controllers are started after the first frame (PumpEvents): their
    // device scan would only delay the first picture.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Write(std::string("no window: ") + SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    // Without a display SDL falls back on a driver that shows nothing (its
    // offscreen one draws into memory): that is no window for a player.
    // Only a run that names such a driver (tests, benchmarks) gets one.
    if (const char* running = SDL_GetCurrentVideoDriver(); running && IsInvisibleDriver(running)) {
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (!asked || SDL_strcasecmp(asked, running) != 0) {
            Log::Write(std::string("no window: no display to open it on (only SDL's '") + running +
                       "' video driver started)");
            return false;
        }
    }
    // Keep the GL driver loaded for the life of the process: unloading Mesa
    // at exit gains nothing and leaves its allocations unattributable.
    if (!glLibraryPinned_) glLibraryPinned_ = SDL_GL_LoadLibrary(nullptr) == 0;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, o.depth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Never larger than the screen's usable area, nor partly off it.
    // SDL's offscreen driver has no screen, only a made-up 1024 x 768 mode.
    SDL_Rect usable{0, 0, 0, 0};
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = driver && std::string(driver) == "offscreen";
    if (offscreen || SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    const WindowPlacement place = FitWindow(o.width, o.height, usable);
    // In full screen the size only matters on leaving it: said only when seen.
    if (place.clamped && !o.fullscreen)
        Log::Write("window " + std::to_string(o.width) + "x" + std::to_string(o.height) + " larger than the screen's " +
                   std::to_string(usable.w) + "x" + std::to_string(usable.h) + ": opened at " +
                   std::to_string(place.width) + "x" + std::to_string(place.height));
    const int x = usable.w > 0 ? place.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = usable.h > 0 ? place.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    window_ = SDL_CreateWindow(o.title.c_str(), x, y, place.width, place.height, flags);
    if (!window_) {
        Log::Write(std::string("no window: ") + SDL_GetError());
        return false;
    }
    fullscreen_ = o.fullscreen;
    if (o.gles || GlesRequestedByEnvironment()) {
        if (!CreateContext(window_, true, context_)) {
            Log::Write(std::string("no GLES 3.0 context: ") + SDL_GetError());
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            return false;
        }
        gles_ = true;
    } else if (!CreateContext(window_, false, context_)) {
        const std::string core = SDL_GetError();
        if (!CreateContext(window_, true, context_)) {
            Log::Write("no OpenGL 3.3 or GLES 3 context: " + core);
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            return false;
        }
        gles_ = true;
    }
    // What the context got (a driver may give more than asked, or none).
    if (SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits_) != 0) depthBits_ = o.depth ? 24 : 0;
    vsync_ = o.vsync;
    SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
    return true;
}

bool DesktopWindow::Attach() {
    if (!window_ || SDL_GL_MakeCurrent(window_, context_) != 0) {
        Log::Write(std::string("OpenGL context cannot be used: ") + SDL_GetError());
        return false;
    }
    // Under Xvfb the swap interval cannot be set; the frame pacer keeps time anyway.
    SDL_GL_SetSwapInterval(vsync_ ? 1 : 0);
    SDL_StartTextInput();
    return true;
}

void DesktopWindow::SetFullscreen(bool on) {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    // What the mode change did to the surface is read at the end of this
    // pump, whether or not a window manager reports it.
    modeChanged_ = true;
}

void DesktopWindow::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void DesktopWindow::UpdateSize(Engine& engine) {
    SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
    // SDL takes a mode change for done when it asks for it; without a window
    // manager nothing carries it out and the surface keeps its size, so the
    // window system's own answer wins.
    SurfaceSize real;
    surfaceInWindowUnits_ = false;
    if (CurrentSurfaceSize(real)) {
        drawW_ = real.width;
        drawH_ = real.height;
        surfaceInWindowUnits_ = real.windowUnits;
    }
    if (drawW_ <= 0 || drawH_ <= 0) return;
    engine.SetScreenSize(drawW_, drawH_);
    engine.SetSafeInsets(CutoutInsets(drawW_, drawH_, MayHaveCutouts()));
}

void DesktopWindow::WindowSize(int& w, int& h) const {
    if (surfaceInWindowUnits_) {
        w = drawW_;
        h = drawH_;
        return;
    }
    SDL_GetWindowSize(window_, &w, &h);
}

void DesktopWindow::UpdatePause(Engine& engine) {
    engine.ReportPause(!focused_ || minimized_ || background_);
}

void DesktopWindow::QueueJoysticks(Engine& engine) {
    InputEvent e{T::Joysticks};
    for (auto& [id, c] : controllers_) {
        const char* n = SDL_GameControllerName(c);
        e.joysticks.emplace_back(n ? n : "Game controller");
    }
    engine.input().Queue(std::move(e));
}

bool DesktopWindow::TakeContextLost() {
    const bool lost = contextLost_;
    contextLost_ = false;
    return lost;
}

void DesktopWindow::CheckContext() {
    // Where the system dropped the context, SDL makes a new one current and
    // the old handle is dead: ours is the new one (nothing of the old lives on).
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    if (current && current != context_) {
        context_ = current;
        contextLost_ = true;
    }
}

void DesktopWindow::PumpEvents(Engine& engine) {
    if (!window_) return;
    if (++pumps_ == 2 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Write(std::string("game controllers unavailable: ") + SDL_GetError());
    int winW = 0, winH = 0;
    WindowSize(winW, winH);
    const PointerFrame frame{winW, winH, winW > 0 ? static_cast<float>(drawW_) / winW : 1.f,
                             winH > 0 ? static_cast<float>(drawH_) / winH : 1.f};
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (!AppEvent(engine, ev) && !WindowEvent(engine, ev) && !KeyEvent(engine, ev) &&
            !PointerEvent(engine, ev, frame) && !FingerEvent(engine, ev, frame))
            ControllerEvent(engine, ev);
    }
    if (modeChanged_) {
        modeChanged_ = false;
        UpdateSize(engine);
    }
}

void DesktopWindow::QueuePointer(Engine& engine, InputEvent::Type type, float x, float y, const PointerFrame& f) {
    InputEvent e{type};
    e.position = PointerFromWindow(x, y, f.scaleX, f.scaleY, drawH_);
    engine.input().Queue(std::move(e));
}

bool DesktopWindow::AppEvent(Engine& engine, const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // A closed window or a system that ends the app: what is in
            // memory is written now, before anything else can stop us.
            engine.SaveStore();
            engine.RequestQuit();
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
            // Written already when SDL sent it (LifecycleWatch); again here
            // for what a frame in between may have changed.
            engine.SaveStore();
            background_ = true;
            UpdatePause(engine);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            CheckContext();
            UpdatePause(engine);
            return true;
        case SDL_RENDER_DEVICE_RESET:
            CheckContext();
            contextLost_ = true;  // whatever SDL did, nothing of ours is known to live on
            return true;
        default: return false;
    }
}

bool DesktopWindow::WindowEvent(Engine& engine, const SDL_Event& ev) {
    if (ev.type != SDL_WINDOWEVENT) return false;
    switch (ev.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateSize(engine); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; UpdatePause(engine); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; UpdatePause(engine); break;
        case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; UpdatePause(engine); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; UpdatePause(engine); break;
        default: break;
    }
    return true;
}

bool DesktopWindow::KeyEvent(Engine& engine, const SDL_Event& ev) {
    if (ev.type == SDL_TEXTINPUT) {
        InputEvent e{T::Text};
        e.text = ev.text.text;
        engine.input().Queue(std::move(e));
        return true;
    }
    if (ev.type != SDL_KEYDOWN && ev.type != SDL_KEYUP) return false;
    if (ev.key.repeat) return true;
    const bool down = ev.type == SDL_KEYDOWN;
    if (down && ev.key.keysym.sym == SDLK_F11) SetFullscreen(!fullscreen_);
    engine.input().Queue(InputEvent{down ? T::KeyDown : T::KeyUp, KeyFromSdl(ev.key.keysym.sym)});
    return true;
}

bool DesktopWindow::PointerEvent(Engine& engine, const SDL_Event& ev, const PointerFrame& f) {
    switch (ev.type) {
        case SDL_MOUSEMOTION:
            if (ev.motion.which != SDL_TOUCH_MOUSEID) QueuePointer(engine, T::PointerMove, ev.motion.x, ev.motion.y, f);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                QueuePointer(engine, ev.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp, ev.button.x,
                             ev.button.y, f);
            return true;
        default: return false;
    }
}

bool DesktopWindow::FingerEvent(Engine& engine, const SDL_Event& ev, const PointerFrame& f) {
    if (ev.type != SDL_FINGERDOWN && ev.type != SDL_FINGERUP && ev.type != SDL_FINGERMOTION) return false;
    // The first finger down is the pointer until it lifts.
    if (ev.type == SDL_FINGERDOWN && !fingerDown_) {
        fingerDown_ = true;
        finger_ = ev.tfinger.fingerId;
    } else if (!fingerDown_ || ev.tfinger.fingerId != finger_) {
        return true;
    }
    const float x = ev.tfinger.x * f.width, y = ev.tfinger.y * f.height;
    if (ev.type == SDL_FINGERDOWN) {
        QueuePointer(engine, T::PointerMove, x, y, f);
        QueuePointer(engine, T::PointerDown, x, y, f);
    } else if (ev.type == SDL_FINGERUP) {
        QueuePointer(engine, T::PointerUp, x, y, f);
        fingerDown_ = false;
    } else {
        QueuePointer(engine, T::PointerMove, x, y, f);
    }
    return true;
}

void DesktopWindow::ControllerEvent(Engine& engine, const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which);
            if (!c) {
                Log::Write(std::string("game controller cannot be opened: ") + SDL_GetError());
                break;
            }
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (controllers_.count(id)) {
                SDL_GameControllerClose(c);  // already open (added twice at start-up)
                break;
            }
            controllers_[id] = c;
            QueueJoysticks(engine);
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = controllers_.find(ev.cdevice.which);
            if (it == controllers_.end()) break;
            SDL_GameControllerClose(it->second);
            controllers_.erase(it);
            QueueJoysticks(engine);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto b = PadButtonFromSdl(ev.cbutton.button)) {
                InputEvent e{ev.type == SDL_CONTROLLERBUTTONDOWN ? T::PadDown : T::PadUp};
                e.pad = *b;
                engine.input().Queue(std::move(e));
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (auto a = PadAxisFromSdl(ev.caxis.axis)) {
                InputEvent e{T::PadAxis};
                e.axis = *a;
                e.value = PadAxisValue(*a, ev.caxis.value);
                engine.input().Queue(std::move(e));
            }
            break;
        default: break;
    }
}

}  // namespace platform::desktop
