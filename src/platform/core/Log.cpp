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
    bool fileEverSet = false;
    std::vector<std::string> early;  // written before the first file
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
    if (s.toStderr && s.sink) {
        s.sink(line);
    } else if (s.toStderr) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) {
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fputc('\n', s.file);
        std::fflush(s.file);
    } else if (!s.fileEverSet) {
        if (s.early.size() == kEarlyLines) s.early.erase(s.early.begin());
        s.early.emplace_back(line);
    }
    if (s.capturing) s.captured.emplace_back(line);
}

void Log::Debug(std::string_view line) {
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
    if (!s.file) return false;
    if (!s.fileEverSet) {
        s.fileEverSet = true;
        for (const std::string& l : s.early) {
            std::fwrite(l.data(), 1, l.size(), s.file);
            std::fputc('\n', s.file);
        }
        std::fflush(s.file);
        s.early.clear();
    }
    return true;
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
    SetFile("");
    SetDebug(false);
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = true;
    s.sink = nullptr;
    s.capturing = false;
    s.captured.clear();
    s.fileEverSet = false;
    s.early.clear();
}

}  // namespace platform
