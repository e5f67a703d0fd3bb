#pragma once
// The desktop backend as a whole: the window with its GL context and event
// pump, the renderer and the OpenAL audio mirror installed in the engine.
//
// Lifetime: the modules live in the engine, the window here; destroy the
// engine first (declare the backend before it), so GL objects are freed
// while their context is alive.
#include <future>
#include <memory>
#include <optional>

#include "platform/backend/desktop/DesktopWindow.h"
#include "platform/backend/desktop/GlRenderer.h"

namespace platform {
class Engine;
class KeyValueStore;
}

namespace platform::desktop {

struct DesktopOptions {
    WindowOptions window;
    RenderOptions render;  // its antialiasing is decided by the field below
    // Set (from the command line): used and remembered in the store under
    // "antialiasing"; unset: the remembered choice, on at first.
    std::optional<bool> antialiasing;
    bool audio = true;
};

class OpenAlAudio;

class DesktopBackend {
public:
    // Opens the window and installs the modules; null (with a log line) when
    // no window can be opened, so the caller can go on headless.
    static std::unique_ptr<DesktopBackend> Start(Engine& engine, const DesktopOptions& options);
    // The same in two halves, so the caller can prepare the engine while the
    // window opens: Begin opens it (on the main thread, as SDL requires);
    // Finish installs the renderer and starts opening the sound device on
    // another thread, or returns false (with a log line) when there is no window.
    static std::unique_ptr<DesktopBackend> Begin(const DesktopOptions& options);
    bool Finish(Engine& engine);
    ~DesktopBackend();

    // Frame step 2's source: call before each Engine::Frame. Also installs
    // the audio mirror once its device, opened in the background, is ready,
    // and makes the renderer again when the GL context was lost.
    void PumpEvents(Engine& engine);
    DesktopWindow& window() { return window_; }

    // Anti-aliasing on or off: as asked (and then remembered in the store,
    // written at once), else as remembered, on when never asked.
    static bool AntialiasingSetting(KeyValueStore& store, std::optional<bool> asked);
    // Whether the world may be drawn straight into the window, so that the
    // window needs a depth buffer of its own: not with smooth edges (as
    // asked, else as remembered) nor at a render scale under 1 asked for,
    // where the world is drawn offscreen. Reads the store only. Start()
    // asks it; a caller of Begin() sets options.window.depth from it.
    static bool WorldMayDrawIntoWindow(const KeyValueStore& store, const DesktopOptions& options);
    // The fill rate remembered under "renderDriver" and "renderFillMs"
    // (unknown when missing or not a time a measurement could give, said
    // in the log), and its keeping when it changed.
    static FillRate RememberedFillRate(const KeyValueStore& store);
    static void RememberFillRate(KeyValueStore& store, const FillRate& fill);

private:
    DesktopBackend() = default;
    void RebuildRenderer(Engine& engine);
    DesktopWindow window_;
    // Opening the sound device takes a few milliseconds the first picture
    // need not wait for: it starts once that picture is shown
    // (FirstFrameGate), on a thread of its own.
    std::future<std::unique_ptr<OpenAlAudio>> audio_;
    // Tells a start still waiting for the gate that this backend is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool opened_ = false;
    bool audioWanted_ = false;
    RenderOptions render_;  // as the renderer was made (antialiasing decided)
    std::optional<bool> antialiasing_;
};

}  // namespace platform::desktop
