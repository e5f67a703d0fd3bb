/*
 * Takes at most one step per call, chosen from what is on screen, then sits out a pause, or stops
 * for good once the mode button is clicked.
 */
#include "content/MenuBot.h"

#include "platform/ui/UiTesting.h"

namespace content {
namespace ut = platform::ui_testing;

namespace {
bool Usable(const char* name) { return ut::VisibleInHierarchy(name) && ut::Interactable(name); }
}  // namespace

void MenuBot::BeforeFrame() {
    if (done_ || platform::Engine::Current() != engine_) return;
    if (pause_ > 0) {
        --pause_;
        return;
    }
    if (ut::VisibleInHierarchy("MsgPressSelect")) {
        platform::InputEvent down{platform::InputEvent::Type::KeyDown, platform::Key::Enter};
        platform::InputEvent up{platform::InputEvent::Type::KeyUp, platform::Key::Enter};
        engine_->input().Queue(down);
        engine_->input().Queue(up);
        pause_ = 30;
    } else if (Usable("btModoNormal")) {
        ut::Click("btModoNormal");
        done_ = true;
    } else if (Usable("btJogar")) {
        ut::Click("btJogar");
        pause_ = 20;
    }
}

}  // namespace content
