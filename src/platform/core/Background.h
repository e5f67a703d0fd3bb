#pragma once
// Work started on a thread of its own at start-up. Where no thread can be
// had (std::async throws std::system_error: a process or memory limit),
// the work is not lost: it runs on the caller's thread at the future's
// get() (or wait), with one log line saying so.
#include <chrono>
#include <functional>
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

// Whether f is the fallback above: its work runs only when someone waits on it.
template <class T>
bool RunsOnlyWhenWaited(const std::future<T>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::deferred;
}

}  // namespace platform

namespace platform {

// Work the first picture does not need waits until that picture is shown.
// The program holds the gate at its start and opens it once its first frame
// is presented; work posted meanwhile (from any thread) runs then, on the
// opening thread. With the gate not held (as in tests
// and tools) posted work runs at once on the posting thread. Post cheap
// starters here (that start a background task), not the work itself.
class FirstFrameGate {
public:
    static void Hold();
    // Runs what waited; later posts run at once. Opening twice does nothing more.
    static void Open();
    static void Post(std::function<void()> work);
    static bool held();
};

}  // namespace platform
