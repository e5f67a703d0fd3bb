#pragma once
// Child processes for end-to-end tests, started without a shell: argument
// and environment vectors as given (nothing is quoted or expanded), each
// child in its own process group and ended with the test process, every
// wait bounded. A private X server is one such child.
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

struct ChildResult {
    int exitCode = -1;      // -1 when ended by a signal or never started
    bool timedOut = false;  // still running at the limit: its group was ended
    std::string output;     // standard output and error, as far as they came
};

// Runs `argv` (argv[0] looked up in PATH when it has no slash) with exactly
// `env` ("NAME=value" each) and waits at most `limitSeconds` for it to end.
ChildResult RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& env, int limitSeconds);

// A child left running while the test goes on (a second program beside
// it), its output read as the test asks; ended, group and all, by its PID
// when this object goes.
class RunningChild {
public:
    RunningChild(const std::vector<std::string>& argv, const std::vector<std::string>& env);
    ~RunningChild();
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;

    bool started() const { return pid_ > 0; }
    // Reads its output until it holds `needle` (true), or until it ends or
    // `limitSeconds` pass (false).
    bool WaitForOutput(const std::string& needle, int limitSeconds);
    const std::string& output() const { return output_; }

private:
    pid_t pid_ = -1;
    int readEnd_ = -1;
    std::string output_;
};

// The calling process's environment with `set` ("NAME=value") put over it.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& set);

// Xvfb on a display of its own choice (-displayfd), so parallel tests never
// race for one; ended (by its PID) when this object goes, and with the test
// process if that dies first.
class Xvfb {
public:
    static constexpr int kStartSeconds = 30;  // to report its display

    explicit Xvfb(const std::string& screen = "1280x800x24");
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool ok() const { return !display_.empty(); }
    // ":N" once ready; empty when it could not start (error() says why).
    const std::string& display() const { return display_; }
    const std::string& error() const { return error_; }

private:
    pid_t pid_ = -1;
    int logFd_ = -1;  // its standard error, kept to explain a failed start
    std::string display_;
    std::string error_;
};

}  // namespace e2e
