/*
 * Builds ready-made widgets by creating a scene object, placing it with a RectTransform and adding
 * its graphics and controls. Button, toggle and input field all start from MakeImage, so the Image
 * on their own object is the graphic that Selectable tints by default. Their texts go on child
 * objects, which keeps them out of that tint.
 */
#include "platform/ui/UiFactory.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

namespace platform::ui_factory {

namespace {
// Anchor (1, 1), position (-10, -10) puts the box's top right corner 10 units in from the parent's
// top right corner.
RectTransform& Layout(SceneObject& o, const Place& p) {
    auto& rt = o.AddComponent<RectTransform>();
    rt.Place(p.anchor, p.position, p.size);
    return rt;
}
// Text turns raycastTarget off in its constructor, so a label lets presses through to the widget
// beneath it.
Text& AddText(SceneObject& o, const std::string& text, float fontSize, TextAnchor alignment) {
    auto& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = alignment;
    return t;
}
SceneObject& FillingChild(const std::string& name, SceneObject& parent) {
    SceneObject& o = SceneObject::Create(name, &parent);
    o.AddComponent<RectTransform>().Stretch();
    return o;
}
}  // namespace

SceneObject& MakeCanvas(const std::string& name, glm::vec2 referenceResolution, float match, int sortingOrder) {
    SceneObject& o = SceneObject::Create(name);
    o.AddComponent<Canvas>().sortingOrder = sortingOrder;
    auto& s = o.AddComponent<CanvasScaler>();
    s.referenceResolution = referenceResolution;
    s.matchWidthOrHeight = match;
    return o;
}

SceneObject& MakePanel(const std::string& name, SceneObject& parent, glm::vec4 color) {
    SceneObject& o = FillingChild(name, parent);
    // Without an Image a clear panel draws nothing and blocks no presses; with one it takes them,
    // as raycastTarget is on by default.
    if (color.a > 0) o.AddComponent<Image>().color = color;
    return o;
}

SceneObject& MakeText(const std::string& name, SceneObject& parent, const std::string& text, float fontSize,
                      const Place& place) {
    SceneObject& o = SceneObject::Create(name, &parent);
    Layout(o, place);
    AddText(o, text, fontSize, TextAnchor::MiddleCenter);
    return o;
}

SceneObject& MakeImage(const std::string& name, SceneObject& parent, glm::vec4 color, const Place& place) {
    SceneObject& o = SceneObject::Create(name, &parent);
    Layout(o, place);
    o.AddComponent<Image>().color = color;
    return o;
}

SceneObject& MakeButton(const std::string& name, SceneObject& parent, const std::string& label, const Place& place,
                        float fontSize) {
    // White leaves the state tints unchanged, since the tint is multiplied into the image's
    // colour.
    SceneObject& o = MakeImage(name, parent, glm::vec4(1.f), place);
    o.AddComponent<Button>();
    AddText(FillingChild(name + "Text", o), label, fontSize, TextAnchor::MiddleCenter).color = {0.1f, 0.1f, 0.1f, 1.f};
    return o;
}

SceneObject& MakeToggle(const std::string& name, SceneObject& parent, const std::string& label, const Place& place,
                        bool isOn, float fontSize) {
    SceneObject& o = MakeImage(name, parent, glm::vec4(1.f), place);
    auto& toggle = o.AddComponent<Toggle>();
    SceneObject& check = SceneObject::Create(name + "Check", &o);
    // A 40 x 40 box leaves a 28 x 28 checkmark.
    check.AddComponent<RectTransform>().Stretch(6, 6, 6, 6);
    check.AddComponent<Image>().color = {0.1f, 0.1f, 0.1f, 1.f};
    toggle.graphic = Ref<Graphic>(check.GetComponent<Image>());
    // A toggle starts out on, so an off state has to be set here; doing it without notification
    // keeps construction from raising onValueChanged.
    toggle.SetIsOnWithoutNotify(isOn);
    SceneObject& text = SceneObject::Create(name + "Text", &o);
    auto& rt = text.AddComponent<RectTransform>();
    // Both anchors lie on the box's right edge and span its height, so sizeDelta gives the full
    // width of 400 and adds nothing to the height. With the pivot at the left, a 40 wide box has
    // its label from x = 50 to 450.
    rt.anchorMin = {1, 0};
    rt.anchorMax = {1, 1};
    rt.pivot = {0, 0.5f};
    rt.anchoredPosition = {10, 0};
    rt.sizeDelta = {400, 0};
    AddText(text, label, fontSize, TextAnchor::MiddleLeft);
    return o;
}

SceneObject& MakeInputField(const std::string& name, SceneObject& parent, const std::string& placeholder,
                            int characterLimit, const Place& place, float fontSize) {
    SceneObject& o = MakeImage(name, parent, glm::vec4(1.f), place);
    auto& field = o.AddComponent<InputField>();
    SceneObject& ph = SceneObject::Create(name + "Placeholder", &o);
    // The same margins as the typed text below, so the hint sits exactly where typing will appear.
    ph.AddComponent<RectTransform>().Stretch(8, 8, 4, 4);
    // A field is one line whatever is typed or shown in it.
    Text& hint = AddText(ph, placeholder, fontSize, TextAnchor::MiddleLeft);
    hint.color = {0.5f, 0.5f, 0.5f, 1.f};
    // Takes precedence over Text's wrap, which is on by default.
    hint.shrinkToFit = true;
    SceneObject& tx = SceneObject::Create(name + "Text", &o);
    tx.AddComponent<RectTransform>().Stretch(8, 8, 4, 4);
    Text& typed = AddText(tx, "", fontSize, TextAnchor::MiddleLeft);
    typed.color = {0.1f, 0.1f, 0.1f, 1.f};
    typed.shrinkToFit = true;
    // InputField shows its contents only through these two references, so both children must exist
    // before they are set.
    field.textComponent = Ref<Text>(tx.GetComponent<Text>());
    field.placeholder = Ref<Graphic>(ph.GetComponent<Text>());
    field.SetCharacterLimit(characterLimit);
    return o;
}

}  // namespace platform::ui_factory
