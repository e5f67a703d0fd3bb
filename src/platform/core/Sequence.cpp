/*
 * Runs coroutines in steps across frames. Start takes over a coroutine, gives it a record and runs
 * its first step. Each co_await goes through await_transform, which files a wait with BeginWait
 * before the coroutine suspends and control returns to Resume. ResumeFrame and ResumeEndOfFrame
 * walk their wait lists and resume what is due. Finish destroys a coroutine but only marks its
 * record, because lists and callers up the stack may still point at it; Compact frees such records
 * after the outermost pass. SetClock has to come before a pass, since waits are judged by its
 * values.
 */
#include "platform/core/Sequence.h"

#include <algorithm>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SequenceScheduler.h"

namespace platform {

// ---- awaiters -------------------------------------------------------------

bool Sequence::WaitAwaiter::await_ready() const noexcept {
    // A sequence stopped from inside its own step suspends at its next wait
    // and never runs again.
    return ready && !(promise->record && promise->record->stopRequested);
}

// Ready is false even for zero or negative seconds, so the step gives control back here in any
// case.
Sequence::WaitAwaiter Sequence::promise_type::await_transform(Seconds s) {
    record->scheduler->BeginWait(*record, WaitKind::Seconds, s.seconds);
    return {this, false};
}

Sequence::WaitAwaiter Sequence::promise_type::await_transform(NextFrame) {
    record->scheduler->BeginWait(*record, WaitKind::NextFrame, 0);
    return {this, false};
}

Sequence::WaitAwaiter Sequence::promise_type::await_transform(EndOfFrame) {
    record->scheduler->BeginWait(*record, WaitKind::EndOfFrame, 0);
    return {this, false};
}

// The child's first step runs inside Start, nested in the caller's step. If the child ends there,
// or Start refuses it and returns id 0, the handle overload finds nothing to wait for and the
// caller goes on without suspending.
Sequence::WaitAwaiter Sequence::promise_type::await_transform(Sequence&& child) {
    SequenceScheduler& sched = *record->scheduler;
    Component* owner = record->owner.Get();
    if (!owner) return {this, true};
    SequenceHandle h = sched.Start(*owner, std::move(child), record->id);
    return await_transform(h);
}

Sequence::WaitAwaiter Sequence::promise_type::await_transform(SequenceHandle other) {
    SequenceScheduler& sched = *record->scheduler;
    SequenceRecord* target = sched.Find(other.id());
    // An id that is not found counts as ended, since Compact takes ended records out of the map.
    if (!target || target->finished) {
        if (target) target->parent = 0;
        return {this, true};
    }
    // Filed with the frame waits. An owned child that ends in a pass wakes its caller through
    // FinishChain; the end of a sequence started apart is noticed by ResumeFrame.
    sched.BeginWait(*record, WaitKind::Other, 0);
    record->awaited = other.id();
    return {this, false};
}

bool SequenceHandle::IsRunning() const {
    Engine* e = Engine::Current();
    return e && id_ != 0 && e->sequences().IsRunning(id_);
}

// ---- scheduler ------------------------------------------------------------

SequenceScheduler::~SequenceScheduler() { StopAll(); }

SequenceHandle SequenceScheduler::Start(Component& owner, Sequence sequence, std::uint64_t parent) {
    if (!sequence.valid()) return {};
    // On refusal the parameter still owns the coroutine and destroys it on return.
    if (owner.destroyRequested() || !owner.sceneObject().activeInHierarchy()) {
        Log::Write("Sequence not started: object '" + owner.sceneObject().name() + "' is inactive");
        return {};
    }
    auto rec = std::make_unique<SequenceRecord>();
    rec->id = nextId_++;
    rec->scheduler = this;
    rec->handle = sequence.Release();
    rec->owner = Ref<Component>(&owner);
    rec->parent = parent;
    rec->waitPass = pass_;
    rec->waitFrame = frame_;
    // Must be set before the first resume: await_transform reaches the scheduler through the
    // record.
    rec->handle.promise().record = rec.get();
    // The record is on the heap, so this reference and the pointers in byId_ and the wait lists
    // stay valid when records_ grows.
    SequenceRecord& r = *rec;
    byId_[r.id] = &r;
    records_.push_back(std::move(rec));
    auto& ids = owner.sequenceIds_;
    if (ids.size() >= 8 && ids.size() == ids.capacity())  // drop ended ones before the list grows
        ids.erase(std::remove_if(ids.begin(), ids.end(), [this](std::uint64_t id) { return !IsRunning(id); }),
                  ids.end());
    ids.push_back(r.id);
    // Counts as one level of nesting, so a pass run from inside the first step cannot free the
    // record in use here.
    ++depth_;
    Resume(r);  // the first step runs at once
    --depth_;
    return SequenceHandle(r.id);
}

SequenceRecord* SequenceScheduler::Find(std::uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

bool SequenceScheduler::IsRunning(std::uint64_t id) const {
    const SequenceRecord* r = Find(id);
    return r && !r->finished;
}

std::size_t SequenceScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(),
                                                  [](const auto& r) { return !r->finished; }));
}

void SequenceScheduler::BeginWait(SequenceRecord& r, WaitKind kind, double seconds) {
    r.wait = kind;
    r.waitFrame = frame_;
    r.waitPass = pass_;
    r.wakeTime = time_ + seconds;
    auto& list = kind == WaitKind::EndOfFrame ? endWaits_ : frameWaits_;
    // Outdates earlier entries of this record. For a new record the first Resume makes the serial
    // 1 and its wait files 2; the next Resume makes it 3, so an entry holding 2 no longer matches.
    const std::uint64_t serial = ++r.waitSerial;
    if (list.empty() || list.back().id < r.id) list.push_back(WaitEntry{&r, r.id, serial});  // the usual case
    else InsertInStartOrder(list, WaitEntry{&r, r.id, serial});
}

void SequenceScheduler::InsertInStartOrder(std::vector<WaitEntry>& list, const WaitEntry& e) {
    // Ids grow with the start order; nearly always this is an append.
    if (list.empty() || list.back().id < e.id) {
        list.push_back(e);
        return;
    }
    // Walks back from the end: with ids 2, 5, 9 and a new 7 it passes 9, stops after 5 and inserts
    // between them.
    auto pos = list.end();
    while (pos != list.begin() && std::prev(pos)->id > e.id) --pos;
    list.insert(pos, e);
}

void SequenceScheduler::Finish(SequenceRecord& first) {
    // A sequence awaited with co_await belongs to its caller: it ends with
    // it. A loop down the chain, so that deep chains do not grow the stack.
    for (SequenceRecord* r = &first; r && !r->finished;) {
        // Marked before the frame is destroyed: destructors of the coroutine's locals run in
        // destroy(), and a Stop of this id from there must find it ended.
        r->finished = true;
        ++finishedSinceCompact_;
        if (r->handle) r->handle.destroy();
        r->handle = {};
        SequenceRecord* child = r->wait == WaitKind::Other ? Find(r->awaited) : nullptr;
        // A child whose parent is another id, or 0, was started apart and keeps running.
        if (!child || child->parent != r->id) break;
        child->parent = 0;
        if (child->running) {
            child->stopRequested = true;  // ends when its step returns
            break;
        }
        r = child;
    }
}

void SequenceScheduler::Resume(SequenceRecord& r) {
    // Resuming a coroutine that is on the stack or already destroyed is undefined behaviour.
    if (r.finished || r.running) return;
    r.running = true;
    r.wait = WaitKind::None;
    ++r.waitSerial;
    r.handle.resume();
    r.running = false;
    // A Stop during the step only set stopRequested, so the frame still exists and its promise can
    // be read.
    auto& promise = r.handle.promise();
    if (promise.error) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        const Component* owner = r.owner.Get();
        Log::Write("Sequence ended by an exception" +
                   (owner ? " on '" + owner->sceneObject().name() + "'" : std::string()) + ": " + what);
        Finish(r);
    } else if (r.handle.done() || r.stopRequested) {
        // final_suspend keeps the frame of a returned coroutine, so it is destroyed here.
        Finish(r);
    }
}

void SequenceScheduler::FinishChain(SequenceRecord* r) {
    // A parent waiting for a child that just ended goes on in the same pass.
    // A loop, not recursion: deep chains must not grow the stack.
    while (r && r->finished && r->parent) {
        SequenceRecord* p = Find(r->parent);
        r->parent = 0;
        // The parent may have been stopped or moved on to another wait; it is resumed only if it
        // still waits for exactly this child.
        if (!p || p->finished || p->running || p->wait != WaitKind::Other || p->awaited != r->id) break;
        Resume(*p);
        r = p;
    }
}

// Does not wake a sequence waiting for this one; ResumeFrame sees the end in a later pass.
void SequenceScheduler::Stop(std::uint64_t id) {
    SequenceRecord* r = Find(id);
    if (!r || r->finished) return;
    if (r->running) {
        r->stopRequested = true;  // destroyed when its step returns
        return;
    }
    Finish(*r);
}

void SequenceScheduler::StopAllOf(const Component& owner) {
    if (owner.sequenceIds_.empty()) return;
    // Taken out first, so the loop does not depend on the owner's list while Stop runs destructors
    // that could change it.
    const std::vector<std::uint64_t> ids = std::move(owner.sequenceIds_);
    owner.sequenceIds_.clear();
    for (std::uint64_t id : ids) Stop(id);
}

void SequenceScheduler::StopAll() {
    for (auto& r : records_)
        if (!r->finished) Stop(r->id);
}

template <typename Due>
void SequenceScheduler::ResumeWhere(std::vector<WaitEntry>& list, Due due) {
    ++pass_;
    ++depth_;
    // Waits begun during this pass go into the emptied list: they are for
    // the next pass. Entries not due yet go back, in order.
    std::vector<WaitEntry> current;
    current.swap(list);
    list.swap(spare_);  // reuse the storage of an earlier pass
    list.clear();
    for (const WaitEntry& e : current) {
        SequenceRecord* r = e.record;
        if (r->finished || r->running || r->waitSerial != e.serial) continue;  // moved on
        if (!due(*r)) {
            // Not a plain append: if sequence 3 was resumed earlier in this pass and started 12,
            // which now waits, entry 5 has to go back in front of 12.
            InsertInStartOrder(list, e);
            continue;
        }
        Resume(*r);
        if (r->finished && r->parent) FinishChain(r);
    }
    current.clear();
    spare_.swap(current);
    --depth_;
    // An outer pass still holds its entries in a local list that Compact cannot clean, so records
    // are freed only at depth 0.
    if (depth_ == 0 && finishedSinceCompact_ > 0) Compact();
}

void SequenceScheduler::ResumeFrame() {
    ResumeWhere(frameWaits_, [this](const SequenceRecord& r) {
        switch (r.wait) {
            // A wait begun in frame 10 is due from frame 11 on, however many passes frame 10 has.
            case WaitKind::NextFrame: return r.waitFrame < frame_;
            case WaitKind::Seconds: return r.waitFrame < frame_ && time_ >= r.wakeTime;
            case WaitKind::Other: {
                const SequenceRecord* t = Find(r.awaited);
                return r.waitPass < pass_ && (!t || t->finished);
            }
            default: return false;
        }
    });
}

void SequenceScheduler::ResumeEndOfFrame() {
    if (endWaits_.empty()) return;
    // A wait begun during pass 7 is due in pass 8 at the earliest, which can still be in the same
    // frame if it began at step 7.
    ResumeWhere(endWaits_, [this](const SequenceRecord& r) { return r.wait == WaitKind::EndOfFrame && r.waitPass < pass_; });
}

void SequenceScheduler::Compact() {
    // Wait entries first: they point at the records about to be freed.
    for (auto* list : {&frameWaits_, &endWaits_})
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [](const WaitEntry& e) { return e.record->finished && !e.record->running; }),
                    list->end());
    finishedSinceCompact_ = 0;
    // remove_if keeps the remaining records in start order. Once the id is erased, Find returns
    // null, which callers read as ended.
    auto it = std::remove_if(records_.begin(), records_.end(), [this](const auto& r) {
        if (!r->finished || r->running) return false;
        byId_.erase(r->id);
        return true;
    });
    records_.erase(it, records_.end());
}

}  // namespace platform
