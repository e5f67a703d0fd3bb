#pragma once
// Timed sequences: routines that run across frames, as C++20 coroutines.
//
//   Sequence Door::Open() {
//       co_await Seconds(0.5f);       // scaled time: stands still at time scale 0
//       while (angle < 90) { angle += ...; co_await EndOfFrame(); }
//       co_await Close();              // runs another sequence and waits for its end
//   }
//   ... component.StartSequence(door.Open());
//
// A function that makes a Sequence returns it unstarted; starting it on a
// component (Component::StartSequence) runs its first step at once. It ends
// when it returns, when it is stopped, when its component is destroyed or
// when its object is deactivated. Reactivation does not resume it. An
// exception inside a sequence is logged and ends that sequence only.
// A sequence awaited with co_await belongs to its caller and ends with it
// (one started apart and awaited through its handle does not).
//
// Resumption points of a frame: NextFrame and Seconds waits at frame step 7,
// EndOfFrame waits at step 11. Sequences resume in the order they were
// started. A zero or negative Seconds wait ends at the next step-7 pass.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace platform {

class Component;
class SequenceScheduler;
struct SequenceRecord;

struct Seconds {
    explicit Seconds(double s) : seconds(s) {}
    double seconds;
};
struct NextFrame {};
struct EndOfFrame {};

// A started sequence, as seen from outside: can be stopped, queried, awaited.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::uint64_t id) : id_(id) {}
    bool IsRunning() const;
    std::uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    std::uint64_t id_ = 0;
};

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        promise_type* promise;
        bool ready;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        SequenceRecord* record = nullptr;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        WaitAwaiter await_transform(Seconds s);
        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(EndOfFrame);
        WaitAwaiter await_transform(Sequence&& child);
        WaitAwaiter await_transform(SequenceHandle other);
    };

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }

private:
    friend class SequenceScheduler;
    explicit Sequence(Handle h) : handle_(h) {}
    Handle Release() { return std::exchange(handle_, {}); }
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace platform
