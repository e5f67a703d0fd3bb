#pragma once
// Diagnostic log: plain lines, no prefix. Every line goes to standard error
// and, once a file is set, to that file. Tests capture lines. Debug lines
// (timings a developer reads) are dropped unless debug lines are turned on.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Log {
public:
    // Writes one line (a trailing newline is added).
    static void Write(std::string_view line);
    // Written as Write does only while debug lines are on (off at start).
    static void Debug(std::string_view line);
    static void SetDebug(bool on);
    static bool debug();

    // Appends to this file from now on (the data folder's zalvora.log).
    // An empty path closes the file. Returns false if the file cannot be opened.
    // The first file set gets the lines written before it (the last
    // kEarlyLines of them): a start-up may log before its data folder is known.
    static bool SetFile(const std::string& path);
    // Keeps the lines written from now on (with those kept already) until a
    // file is set, which gets them first; DropKept forgets them (the file
    // was not to be opened: another run holds the folder).
    static void KeepUntilFile();
    static void DropKept();

    // Standard error on or off (tests turn it off to keep their output short).
    static void SetStderr(bool on);
    // Where the lines go instead of standard error (a device's own log, such
    // as Android's); none: standard error again. SetStderr(false) mutes it too.
    using Sink = std::function<void(std::string_view line)>;
    static void SetSink(Sink sink);

    // Capture: every line written while a capture is active is also kept.
    static void BeginCapture();
    static std::vector<std::string> EndCapture();
    static std::vector<std::string> Captured();
    static bool CapturedContains(std::string_view needle);

    // Restores the process-start state (no file, stderr on, no sink, no capture,
    // no debug lines).
    static void Reset();
    static constexpr std::size_t kEarlyLines = 64;
};

}  // namespace platform
