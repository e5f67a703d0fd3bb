#pragma once
// The interface's part of the frame (an EngineModule, before the world's
// pointer module):
//  - step 5 (Pointer): the press goes to the top-most widget under the
//    pointer that takes presses; it is then used up (consumed) so the world's
//    colliders do not get it. A click is a press and a release on the same
//    interactable selectable. Then the text input being edited takes the
//    typed text, and the selection focus moves (arrows / "Horizontal" and
//    "Vertical", repeating after a delay) or submits (Enter, Space, "Fire1").
//    A press the interface acts on (a submit, any key while editing text)
//    is consumed: the components never see it. A widget given the
//    focus takes a submit only from a press that began in a later frame
//    than the one in which it was first shown with the focus (and, when a
//    screen took the focus by itself, at least submitSettle later), and a
//    direction already held when code gave the focus does not move it.
//  - step 10 (Render): the canvases' draw list goes stale; it is laid out
//    and recorded at its first read after that (the renderer's, right
//    after), so a frame without a reader (headless) does not pay for it.
//    BeginGui/EndGui open and close the immediate-mode pass.
// Both lists are in screen pixels, origin top left: canvasDrawList() is drawn
// first, guiDrawList() (the last finished GUI pass) over it.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"
#include "platform/ui/DrawList.h"

namespace platform {

class Canvas;
class InputField;
class InputState;
class SceneObject;
class Selectable;
class UiElement;

class UiModule final : public EngineModule {
public:
    int order() const override { return module_order::kUi; }

    // The running engine's interface module (created on first use); none
    // without an engine.
    static UiModule* Get();

    void Pointer(bool& consumed) override;
    void Render() override;
    void BeginGui() override;
    void EndGui() override;
    void OnSceneUnloaded() override;

    // ---- Draw lists ---------------------------------------------------------
    // Laid out now if the last Render made it stale.
    const DrawList& canvasDrawList() const;
    // Lays out the canvases now.
    const DrawList& BuildCanvasDrawList();
    // The last finished immediate-mode pass.
    const DrawList& guiDrawList() const { return lastGui_; }
    // Used by GUI: appends to the open pass (opening one if none is open).
    void RecordGui(DrawCommand command);
    bool guiPassOpen() const { return guiOpen_; }

    // ---- Selection focus -----------------------------------------------------
    SceneObject* selected() const { return selected_.Get(); }
    void SetSelected(SceneObject* object);
    Selectable* pressed() const { return pressed_.Get(); }
    InputField* editing() const;
    // A submit struck now would reach the focused widget (it has been shown
    // with the focus long enough).
    bool FocusSettled() const;

    float repeatDelay = 0.5f;     // real seconds a held direction waits before repeating
    float repeatInterval = 0.1f;  // then one move per interval
    float axisThreshold = 0.5f;
    // Real seconds a widget given the focus by code in a frame without a
    // press of the player's (a screen coming up by itself, on a timer or an
    // event) is shown before a submit counts: about a human reaction time, so
    // a press struck for what was on screen before does not land on it.
    float submitSettle = 0.25f;

    // Moves the focus one step (screen directions: +x right, +y down).
    // Returns false when there is nothing that way.
    bool Navigate(glm::vec2 direction);

    // ---- Layout queries (any object under a canvas) ---------------------------
    // The rectangle in screen pixels (top-left origin); none if the object is
    // not under a canvas.
    std::optional<Rect> ScreenRect(const SceneObject& object) const;
    // The rectangle in canvas units (bottom-left origin).
    std::optional<Rect> CanvasRect(const SceneObject& object) const;
    // Canvas units to pixels for that object's canvas (1 without a scaler).
    float CanvasScale(const SceneObject& object) const;
    // The product of the CanvasGroup alphas above it (itself included).
    float EffectiveAlpha(const SceneObject& object) const;
    // Under an active, enabled canvas, active in the hierarchy, alpha above 0.
    bool Visible(const SceneObject& object) const;
    // Presses reach it: no group above blocks them (alpha 0 or blocksRaycasts off).
    bool ReceivesPresses(const SceneObject& object) const;
    // The top-most object under a screen pixel (top-left origin) that takes
    // presses: a raycast-target graphic or a selectable.
    SceneObject* Raycast(glm::vec2 pixel) const;

    // Canvases announce themselves when they wake up.
    void RegisterCanvas(Canvas& canvas);

private:
    struct Node {
        SceneObject* object;
        Rect pixels;
        float alpha;
        bool blocks;        // presses reach it
        bool groupsAllow;   // no group above turns interaction off
        float scale;
        std::uint32_t firstPart, partCount;  // its interface components in parts_
    };
    // Every object under the active canvases, in drawing order, with its
    // layout; fills nodes_ and parts_ (valid until the next call).
    void Traverse() const;
    std::vector<Canvas*> RootCanvases() const;
    void ProcessNavigation(float dt);
    // byPlayer: an arrow, the stick or a press moved it, not code.
    void Select(SceneObject* object, bool byPlayer);
    // The direction the stick or the held keys point (screen axes), or 0.
    glm::vec2 HeldDirection() const;
    // Stamps the frame in which the focused widget was first seen visible.
    void TrackFocusShown();
    bool Settled() const;
    static void ConsumeSubmitKeys(InputState& in);
    // Interactable, shown and not covered by a layer drawn over it.
    std::vector<Selectable*> NavigationCandidates() const;
    bool TakesPresses(const Node& n) const;
    // The last step of the focus, so that the opposite one goes back.
    void Came(SceneObject* from, SceneObject& to, glm::vec2 dir);

    std::vector<Ref<Canvas>> canvases_;
    mutable std::vector<Node> nodes_;
    mutable std::vector<UiElement*> parts_;
    void BuildCanvas() const;
    mutable DrawList canvasList_;
    mutable bool canvasStale_ = false;
    DrawList currentGui_;
    DrawList lastGui_;
    bool guiOpen_ = false;

    Ref<SceneObject> selected_;
    Ref<SceneObject> cameFrom_, cameTo_;
    glm::vec2 cameDir_{0.f};
    Ref<Selectable> pressed_;
    std::int64_t focusShownFrame_ = -1;  // -1: not shown (or no focus)
    double focusShownAt_ = 0;            // real time of that frame
    bool focusByCode_ = false;
    int actingForPlayer_ = 0;  // inside a submit or click handler
    struct ActingForThePlayer {
        explicit ActingForThePlayer(UiModule& m) : ui(m) { ++ui.actingForPlayer_; }
        ~ActingForThePlayer() { --ui.actingForPlayer_; }
        ActingForThePlayer(const ActingForThePlayer&) = delete;
        ActingForThePlayer& operator=(const ActingForThePlayer&) = delete;
        UiModule& ui;
    };
    bool directionStale_ = false;
    bool axisHeld_ = false;
    glm::vec2 heldDir_{0.f};
    float repeatTimer_ = 0;
};

// Static access to the selection focus for game code.
class EventSystem {
public:
    static SceneObject* currentSelectedGameObject();
    // none clears the focus.
    static void SetSelectedGameObject(SceneObject* object);
};

}  // namespace platform
