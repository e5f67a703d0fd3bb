#pragma once
// Work started on a thread of its own at start-up. Where no thread can be
// had (std::async throws std::system_error: a process or memory limit),
// the work is not lost: it runs on the caller's thread at the future's
// get() (or wait), with one log line saying so.
#include <future>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>

#include "platform/core/Log.h"

namespace platform {

template <class F>
std::future<std::invoke_result_t<std::decay_t<F>>> StartInBackground(const char* what, F&& f) {
    try {
        return std::async(std::launch::async, f);
    } catch (const std::system_error& e) {
        Log::Write(std::string("no thread for ") + what + " (" + e.what() + "): it runs when needed");
        return std::async(std::launch::deferred, std::forward<F>(f));
    }
}

}  // namespace platform
