/*
 * Sends each line to up to three places: the open file or the list of kept lines, then the sink or
 * standard error, then the capture list. One mutex guards all of that state, so lines from several
 * threads never mix in the file. The debug switch is a separate atomic, read without the mutex.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>

namespace platform {
namespace {
struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool toStderr = true;
    Log::Sink sink;
    bool capturing = false;
    std::vector<std::string> captured;
    // Lines written while no file is open, for the next file: from the
    // process's start, and again from KeepUntilFile (the last kEarlyLines).
    bool keeping = true;
    std::vector<std::string> kept;
};
std::atomic<bool> debugOn{false};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

void Log::Write(std::string_view line) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The file first: a line seen on standard error is in the file already
    // (what a watcher of the run's output may go on to read).
    if (s.file) {
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fputc('\n', s.file);
        // Flushed per line, so the line has left the process's buffer before it is shown below.
        std::fflush(s.file);
    } else if (s.keeping) {
        // With 64 lines kept, the 65th pushes out the oldest.
        if (s.kept.size() == kEarlyLines) s.kept.erase(s.kept.begin());
        s.kept.emplace_back(line);
    }
    if (s.toStderr && s.sink) {
        // The sink runs with the mutex held and the mutex is not recursive, so a sink must not
        // call Log's locking methods.
        s.sink(line);
    } else if (s.toStderr) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.capturing) s.captured.emplace_back(line);
}

void Log::Debug(std::string_view line) {
    // Relaxed order is enough because the flag guards no other data; a dropped line costs one load
    // and no lock.
    if (debugOn.load(std::memory_order_relaxed)) Write(line);
}

void Log::SetDebug(bool on) { debugOn.store(on, std::memory_order_relaxed); }

bool Log::debug() { return debugOn.load(std::memory_order_relaxed); }

bool Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    // If the open fails, the kept lines and the keeping flag stay as they were, so a later SetFile
    // can still write them.
    if (s.file) {
        for (const auto& line : s.kept) {
            std::fwrite(line.data(), 1, line.size(), s.file);
            std::fputc('\n', s.file);
        }
        std::fflush(s.file);
        s.kept.clear();
        s.keeping = false;
    }
    return s.file != nullptr;
}

void Log::KeepUntilFile() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.keeping = true;  // what is kept already came before any file too
}

void Log::DropKept() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.keeping = false;
    s.kept.clear();
}

void Log::SetStderr(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = on;
}

void Log::SetSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
}

void Log::BeginCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.capturing = true;
    s.captured.clear();
}

std::vector<std::string> Log::EndCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.capturing = false;
    // The move hands the lines over without copying them; Captured copies instead, as its capture
    // goes on.
    return std::move(s.captured);
}

std::vector<std::string> Log::Captured() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.captured;
}

bool Log::CapturedContains(std::string_view needle) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (const auto& l : s.captured)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

void Log::Reset() {
    // Called before the lock is taken, since SetFile locks the same mutex and would deadlock under
    // it.
    SetFile("");
    SetDebug(false);
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = true;
    s.sink = nullptr;
    s.capturing = false;
    s.captured.clear();
    s.keeping = true;
    s.kept.clear();
}

}  // namespace platform
