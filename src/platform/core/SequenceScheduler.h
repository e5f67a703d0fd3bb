#pragma once
// The engine's runner of timed sequences. Game code uses Component's
// StartSequence / StopSequence; this class is the machinery behind them.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace platform {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Other };

struct alignas(64) SequenceRecord {
    // What a resume and a wait touch comes first (one cache line).
    std::uint64_t id = 0;
    std::uint64_t waitSerial = 0;  // bumped at every wait and resume: tells stale wait entries
    Sequence::Handle handle;
    SequenceScheduler* scheduler = nullptr;
    WaitKind wait = WaitKind::None;
    bool running = false;          // its code is on the stack right now
    bool stopRequested = false;
    bool finished = false;
    double wakeTime = 0;           // Seconds: scaled time at which the wait ends
    std::uint64_t waitFrame = 0;   // frame in which the wait began
    std::uint64_t waitPass = 0;    // resume pass in which the wait began
    std::uint64_t awaited = 0;     // Other: id of the sequence waited for (read only for Other)
    std::uint64_t parent = 0;      // the sequence waiting for this one, if any
    Ref<Component> owner;
};

class SequenceScheduler {
public:
    SequenceScheduler() = default;
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    // Clock, set by the engine before each pass.
    void SetClock(double scaledTime, std::uint64_t frame) {
        time_ = scaledTime;
        frame_ = frame;
    }

    SequenceHandle Start(Component& owner, Sequence sequence, std::uint64_t parent = 0);
    void Stop(std::uint64_t id);
    void StopAllOf(const Component& owner);
    void StopAll();
    bool IsRunning(std::uint64_t id) const;

    // Frame step 7: NextFrame and Seconds waits that are due.
    void ResumeFrame();
    // Frame step 11: EndOfFrame waits begun before this pass.
    void ResumeEndOfFrame();

    std::size_t Count() const;

    // Used by the awaiters.
    void BeginWait(SequenceRecord& r, WaitKind kind, double seconds);
    std::uint64_t pass() const { return pass_; }

private:
public:
    SequenceRecord* Find(std::uint64_t id) const;

private:
    void Resume(SequenceRecord& r);
    void FinishChain(SequenceRecord* r);
    void Finish(SequenceRecord& r);
    void Compact();
    // A record waiting, as seen by one resume pass.
    struct WaitEntry {
        SequenceRecord* record;
        std::uint64_t id;
        std::uint64_t serial;
    };
    static void InsertInStartOrder(std::vector<WaitEntry>& list, const WaitEntry& e);
    template <typename Due> void ResumeWhere(std::vector<WaitEntry>& list, Due due);

    std::vector<std::unique_ptr<SequenceRecord>> records_;  // start order
    // Who waits for which pass, in start order, so that a pass visits only
    // its own waiters. Entries of records that have moved on are skipped.
    std::vector<WaitEntry> frameWaits_;  // NextFrame, Seconds, another sequence: step 7
    std::vector<WaitEntry> endWaits_;    // EndOfFrame: step 11
    std::vector<WaitEntry> spare_;       // storage kept between passes
    std::size_t finishedSinceCompact_ = 0;
    std::unordered_map<std::uint64_t, SequenceRecord*> byId_;
    std::uint64_t nextId_ = 1;
    std::uint64_t pass_ = 0;
    double time_ = 0;
    std::uint64_t frame_ = 0;
    int depth_ = 0;  // nesting of passes; compaction only at the outermost
};

}  // namespace platform
