#include "platform/core/Log.h"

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
    bool keeping = false;
    std::vector<std::string> kept;
};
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
    }
    if (s.capturing) s.captured.emplace_back(line);
    if (s.keeping && !s.file) s.kept.emplace_back(line);
}

bool Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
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
    s.keeping = true;
    s.kept.clear();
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
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = true;
    s.sink = nullptr;
    s.capturing = false;
    s.captured.clear();
    s.keeping = false;
    s.kept.clear();
}

}  // namespace platform
