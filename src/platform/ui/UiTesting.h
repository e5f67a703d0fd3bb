#pragma once
// Looking at and using the interface as a player would, for tests and
// scenario runs: find widgets by object name, read what they show, click
// them through the engine's input (the press and release reach the engine
// at its next frame's input step, like a real tap).
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/DrawList.h"

namespace platform {

class SceneObject;

namespace ui_testing {

// First live object with that name, active or not (templates excluded).
SceneObject* FindWidget(std::string_view name);
// The text it shows: an input field's text, else its own Text label, else
// the first Text below it. Empty when there is none or it is not found.
std::string WidgetText(std::string_view name);
std::string WidgetText(const SceneObject& widget);
// Under an active canvas, active in the hierarchy, and not faded out.
bool VisibleInHierarchy(std::string_view name);
// Its selectable can be clicked now (see Selectable::IsInteractable).
bool Interactable(std::string_view name);
// Product of the fading groups' alphas above it.
float EffectiveAlpha(std::string_view name);
// Queues a press and a release at the centre of its rectangle on screen.
// False (and nothing queued) when it is not found or not under a canvas.
bool Click(std::string_view name);
bool Click(const SceneObject& widget);
// Queues a press and a release at a screen pixel (top-left origin).
void ClickAt(glm::vec2 pixel);

// The draw list of the last immediate-mode pass, and its texts in order.
const DrawList& LastGuiDrawList();
std::vector<std::string> LastGuiTexts();
// The retained interface as last laid out, and its texts in drawing order.
const DrawList& CanvasDrawList();
std::vector<std::string> CanvasTexts();

}  // namespace ui_testing
}  // namespace platform
