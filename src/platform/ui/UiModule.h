#pragma once
// The interface's part of the frame (an EngineModule, before the world's
// pointer module):
//  - step 5 (Pointer): the press goes to the top-most widget under the
//    pointer that takes presses; it is then used up (consumed) so the world's
//    colliders do not get it. A click is a press and a release on the same
//    interactable selectable. Then the text input being edited takes the
//    typed text, and the selection focus moves (arrows / "Horizontal" and
//    "Vertical", repeating after a delay) or submits (Enter, Space, "Fire1").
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

    float repeatDelay = 0.5f;     // real seconds a held direction waits before repeating
    float repeatInterval = 0.1f;  // then one move per interval
    float axisThreshold = 0.5f;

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
    std::vector<Selectable*> NavigationCandidates() const;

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
    Ref<Selectable> pressed_;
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
