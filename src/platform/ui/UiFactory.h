#pragma once
// Shortcuts for building screens in code: each makes a scene object with
// the usual components wired together and returns it. Everything they set
// is an ordinary field, to be changed afterwards as needed.
#include <string>

#include <glm/glm.hpp>

namespace platform {

class SceneObject;

namespace ui_factory {

// Where a widget sits in its parent: a fixed-size box whose pivot is at the
// anchor (fractions of the parent, (0,0) bottom left), moved by position
// (canvas units, y up).
struct Place {
    glm::vec2 anchor{0.5f};
    glm::vec2 position{0.f};
    glm::vec2 size{160.f, 40.f};
};

// A root object with Canvas and CanvasScaler.
SceneObject& MakeCanvas(const std::string& name, glm::vec2 referenceResolution, float matchWidthOrHeight,
                        int sortingOrder = 0);
// A container filling its parent; with a colour of alpha > 0 it gets an Image too.
SceneObject& MakePanel(const std::string& name, SceneObject& parent, glm::vec4 color = glm::vec4(0.f));
SceneObject& MakeText(const std::string& name, SceneObject& parent, const std::string& text, float fontSize,
                      const Place& place);
SceneObject& MakeImage(const std::string& name, SceneObject& parent, glm::vec4 color, const Place& place);
// Image + Button, with a child Text named name + "Text" filling it, centred.
SceneObject& MakeButton(const std::string& name, SceneObject& parent, const std::string& label, const Place& place,
                        float fontSize = 24);
// Image (the box) + Toggle, a child Image name + "Check" as its graphic and a
// child Text name + "Text" to its right.
SceneObject& MakeToggle(const std::string& name, SceneObject& parent, const std::string& label, const Place& place,
                        bool isOn = true, float fontSize = 24);
// Image + InputField, with child Texts name + "Text" and name + "Placeholder".
SceneObject& MakeInputField(const std::string& name, SceneObject& parent, const std::string& placeholder,
                            int characterLimit, const Place& place, float fontSize = 24);

}  // namespace ui_factory
}  // namespace platform
