#pragma once
// Event<Args...>: listeners added and removed at run time, then raised.
// A listener may add or remove listeners (itself included) while the event
// is being raised: removed ones that have not run yet are skipped, added
// ones run from the next raise on, and no other listener is skipped.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

using ListenerId = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    ListenerId AddListener(Fn fn) {
        auto id = ++nextId_;
        listeners_.push_back(std::make_shared<Entry>(Entry{id, std::move(fn), false}));
        return id;
    }
    void RemoveListener(ListenerId id) {
        for (auto& e : listeners_)
            if (e->id == id) e->removed = true;
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                        [id](const auto& e) { return e->id == id; }),
                         listeners_.end());
    }
    void RemoveAllListeners() {
        for (auto& e : listeners_) e->removed = true;
        listeners_.clear();
    }
    std::size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) {
        auto snapshot = listeners_;  // shared entries: removal marks them
        for (auto& e : snapshot)
            if (!e->removed) e->fn(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Fn fn;
        bool removed;
    };
    std::vector<std::shared_ptr<Entry>> listeners_;
    ListenerId nextId_ = 0;
};

}  // namespace platform
