#pragma once
// Every hook of game code (a component's step, a contact, a click handler,
// a scene builder) runs through GuardedCall: an exception thrown out of it
// is logged as "exception in <step> of '<name>': <what>" and the caller goes
// on, so one broken component never ends the game.
#include <exception>
#include <string>
#include <string_view>

#include "platform/core/Log.h"

namespace platform {

template <typename Fn>
void GuardedCall(std::string_view step, std::string_view name, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Write("exception in " + std::string(step) + " of '" + std::string(name) + "': " + e.what());
    } catch (...) {
        Log::Write("exception in " + std::string(step) + " of '" + std::string(name) + "'");
    }
}

}  // namespace platform
