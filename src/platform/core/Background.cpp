/*
 * A process-wide, mutex-guarded list keeps posted work while the gate is held; Open runs it in
 * posting order, and with the gate open Post runs it directly.
 */
#include "platform/core/Background.h"

#include <mutex>
#include <vector>

namespace platform {
namespace {
struct Gate {
    std::mutex mutex;
    bool held = false;
    std::vector<std::function<void()>> waiting;
};
Gate& TheGate() {
    static Gate gate;
    return gate;
}
}  // namespace

void FirstFrameGate::Hold() {
    Gate& g = TheGate();
    std::lock_guard lock(g.mutex);
    g.held = true;
}

void FirstFrameGate::Open() {
    Gate& g = TheGate();
    std::vector<std::function<void()>> run;
    {
        std::lock_guard lock(g.mutex);
        g.held = false;
        // Taking the list and clearing held under one lock means a concurrent Post either joins
        // this batch or runs its own work; none is stranded.
        run.swap(g.waiting);
    }
    // Outside the lock: a starter may post again (it then runs at once).
    for (auto& work : run) work();
}

void FirstFrameGate::Post(std::function<void()> work) {
    if (!work) return;
    Gate& g = TheGate();
    {
        std::lock_guard lock(g.mutex);
        if (g.held) {
            g.waiting.push_back(std::move(work));
            return;
        }
    }
    work();
}

bool FirstFrameGate::held() {
    Gate& g = TheGate();
    std::lock_guard lock(g.mutex);
    return g.held;
}

}  // namespace platform
