// Event<Args...>: listeners changed while the event is being raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Event.h"

using platform::Event;
using platform::ListenerId;

namespace {

// Three listeners "a", "b", "c"; the one named `actor` does `action` the
// first time it runs.
enum class Action { RemoveSelf, RemoveLater, RemoveEarlier, AddNew, RemoveAll };

// One way of changing the list from inside a listener, with the listeners expected to run in that
// raise and in the next.
struct RaiseCase {
    const char* what;
    char actor;
    Action action;
    std::vector<std::string> first;   // who ran in the raise that changes the list
    std::vector<std::string> second;  // who runs in the raise after it
};

}  // namespace

TEST(Event, ListenersChangedDuringARaise) {
    // The rows fix the rule: a listener removed before its turn is skipped in the same raise, one
    // that has already run only goes missing from the next, and one added during a raise waits for
    // the next.
    const RaiseCase cases[] = {
        {"remove itself", 'b', Action::RemoveSelf, {"a", "b", "c"}, {"a", "c"}},
        {"remove a later one", 'a', Action::RemoveLater, {"a", "b"}, {"a", "b"}},
        {"remove an earlier one", 'c', Action::RemoveEarlier, {"a", "b", "c"}, {"b", "c"}},
        {"add one", 'a', Action::AddNew, {"a", "b", "c"}, {"a", "b", "c", "new"}},
        {"remove all", 'a', Action::RemoveAll, {"a"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Event<int> ev;
        std::vector<std::string> ran;
        // Filled as the listeners are added and read by reference when they run, so by then a
        // listener can find the id of a later one as well as its own.
        ListenerId ids[3] = {};
        bool acted = false;
        for (int i = 0; i < 3; ++i) {
            const char name = static_cast<char>('a' + i);
            // The name and index are copied because they change with each pass; the rest is shared
            // by reference.
            ids[i] = ev.AddListener([&, name, i](int) {
                // Recorded before acting, so a listener that removes itself still shows in that
                // raise.
                ran.emplace_back(1, name);
                // The actor acts once per case, so the second raise walks a list that nobody is
                // changing.
                if (name != c.actor || acted) return;
                acted = true;
                switch (c.action) {
                    case Action::RemoveSelf: ev.RemoveListener(ids[i]); break;
                    case Action::RemoveLater: ev.RemoveListener(ids[2]); break;
                    case Action::RemoveEarlier: ev.RemoveListener(ids[0]); break;
                    case Action::AddNew: ev.AddListener([&](int) { ran.emplace_back("new"); }); break;
                    case Action::RemoveAll: ev.RemoveAllListeners(); break;
                }
            });
        }
        ev.Invoke(1);
        EXPECT_EQ(c.first, ran);
        ran.clear();
        ev.Invoke(2);
        EXPECT_EQ(c.second, ran);
    }
}

TEST(Event, ArgumentsReachEveryListenerAndUnknownIdsAreIgnored) {
    Event<int, const std::string&> ev;
    int sum = 0;
    std::string seen;
    ev.AddListener([&](int v, const std::string& s) {
        sum += v;
        seen += s;
    });
    // Multiplying by 10 keeps the two listeners apart in the sum: 2 + 20 = 22 means both ran once.
    const ListenerId second = ev.AddListener([&](int v, const std::string&) { sum += 10 * v; });
    ev.Invoke(2, "x");
    EXPECT_EQ(22, sum);
    // Neither an id that was never handed out nor a second removal of the same id may touch the
    // listener that remains.
    ev.RemoveListener(12345);
    ev.RemoveListener(second);
    ev.RemoveListener(second);
    EXPECT_EQ(1u, ev.ListenerCount());
    // Only the first listener is left, so the sum grows by 1 to 23 and not by 11.
    ev.Invoke(1, "y");
    EXPECT_EQ(23, sum);
    EXPECT_EQ("xy", seen);
}
