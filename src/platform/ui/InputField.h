#pragma once
// A one-line text input. Selecting it (a click, or the selection focus
// arriving by navigation or from code) raises onSelect and starts an edit:
// from then on each frame's typed text (Input::inputString()) is appended,
// Backspace removes the last letter, Enter ends the edit (onEndEdit). The
// character limit counts letters (code points), not bytes; 0 means none.
// The text is shown in textComponent; the placeholder shows while it is empty.
// While an edit runs a caret follows the text, blinking in unscaled time.
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Graphic;
class Text;

class InputField final : public Selectable {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    Event<> onSelect;
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text (cut to the limit); raises onValueChanged if it changed.
    void SetText(std::string_view text);
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    bool isFocused() const { return editing_; }

    void Awake() override { SyncDisplay(); }
    void OnSelected() override;
    void OnDeselected() override;
    // Already selected: a click or a submit starts a new edit.
    void OnSubmit() override { StartEdit(); }
    void OnPointerClick() override { StartEdit(); }
    // The caret's blink.
    void Update() override;
    static constexpr const char* kCaret = "|";
    // Frame step 5, while editing: typed text, Backspace, Enter.
    // Returns true when Enter ended the edit (the key is used up).
    bool ProcessTyping(const std::string& typed, bool backspace, bool enter);

private:
    void SyncDisplay();
    void StartEdit();
    void EndEdit();
    std::string text_;
    int characterLimit_ = 0;
    bool editing_ = false;
    bool caretOn_ = false;
    float caretTime_ = 0.f;
};

}  // namespace platform
