#include "e2e/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left before `deadline`, for poll (0 once it has passed).
int RemainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

// The program's path: as given when it has a slash, else the first match in PATH.
std::string FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t at = 0;
    while (at <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', at), dirs.size());
        const std::string dir = end > at ? dirs.substr(at, end - at) : ".";
        const std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        at = end + 1;
    }
    return name;  // execve fails and says so
}

// A descriptor of our own at 10 or above (close-on-exec), so that moving it
// onto 1, 2 or 3 in the child never overwrites another of the moves.
int HighFd(int fd) {
    const int high = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    close(fd);
    return high;
}

struct Redirect {
    int from, to;
};

// Starts the program in a process group of its own, standard input from
// /dev/null, with the redirects applied. `deathSignal` reaches it when the
// test process dies first, so no child outlives a crashed test. Everything
// the child needs is prepared before the fork: after it the child only
// makes async-signal-safe calls.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::vector<Redirect>& redirects, int deathSignal) {
    if (argv.empty()) return -1;
    const std::string path = FindProgram(argv[0]);
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) {
        if (pid > 0) setpgid(pid, pid);  // also here, so a kill of the group right after works
        return pid;
    }
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, deathSignal);
    if (getppid() != parent) _exit(127);  // the parent died before the line above
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, 0);
    for (const Redirect& r : redirects) dup2(r.from, r.to);
    execve(path.c_str(), args.data(), envp.data());
    static const char kFailed[] = "e2e: cannot execute the program\n";
    (void)!write(2, kFailed, sizeof kFailed - 1);
    _exit(127);
}

// Waits until `pid` has ended or the deadline has passed; true (and its
// status) when it ended. It is left unreaped, so its PID (and group) stay
// its own until Reap.
bool WaitForEnd(pid_t pid, Clock::time_point deadline) {
    siginfo_t info{};
    const auto ended = [&] {
        info.si_pid = 0;
        return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
    };
    if (ended()) return true;
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) return false;  // no pidfd on this kernel: the caller ends it
    bool done = false;
    while (!(done = ended())) {
        pollfd p{pidfd, POLLIN, 0};
        const int wait = RemainingMs(deadline);
        if (wait == 0) break;
        if (poll(&p, 1, wait) < 0 && errno != EINTR) break;
    }
    close(pidfd);
    return done;
}

int Reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads what is there (and what comes before the deadline) from `fd` into
// `out`, until end of file; false when the deadline came first.
bool ReadUntilEnd(int fd, std::string& out, Clock::time_point deadline) {
    std::array<char, 4096> buf{};
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, RemainingMs(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = read(fd, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        out.append(buf.data(), static_cast<std::size_t>(n));
    }
}

}  // namespace

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& set) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) env.emplace_back(*e);
    for (const auto& s : set) {
        const std::string name = s.substr(0, s.find('=') + 1);
        bool replaced = false;
        for (auto& e : env)
            if (e.compare(0, name.size(), name) == 0) {
                e = s;
                replaced = true;
            }
        if (!replaced) env.push_back(s);
    }
    return env;
}

ChildResult RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& env, int limitSeconds) {
    ChildResult r;
    const auto deadline = Clock::now() + std::chrono::seconds(limitSeconds);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        r.output = "e2e: no pipe for the child's output: " + std::string(std::strerror(errno));
        return r;
    }
    const int readEnd = fds[0], writeEnd = HighFd(fds[1]);
    const pid_t pid = Spawn(argv, env, {{writeEnd, 1}, {writeEnd, 2}}, SIGKILL);
    close(writeEnd);
    if (pid < 0) {
        close(readEnd);
        r.output = "e2e: cannot start " + (argv.empty() ? std::string("nothing") : argv[0]);
        return r;
    }
    // The output ends when the child (and whatever it started) closes it;
    // the child itself may end a little later.
    const bool outputEnded = ReadUntilEnd(readEnd, r.output, deadline);
    const bool ended = outputEnded && WaitForEnd(pid, deadline);
    // Ended or not, nothing of its group is left behind; the PID is still
    // the child's (not yet reaped), so the group is too.
    kill(-pid, SIGKILL);
    if (!ended) {
        r.timedOut = true;
        // What it wrote up to its end, briefly: the group is gone.
        ReadUntilEnd(readEnd, r.output, Clock::now() + std::chrono::seconds(2));
        r.output += "\ne2e: " + argv[0] + " was still running after " + std::to_string(limitSeconds) +
                    " s; its process group was ended\n";
    }
    close(readEnd);
    const int code = Reap(pid);
    r.exitCode = r.timedOut ? -1 : code;
    return r;
}

RunningChild::RunningChild(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    readEnd_ = fds[0];
    const int writeEnd = HighFd(fds[1]);
    pid_ = Spawn(argv, env, {{writeEnd, 1}, {writeEnd, 2}}, SIGKILL);
    close(writeEnd);
}

RunningChild::~RunningChild() {
    if (pid_ > 0) {
        kill(-pid_, SIGKILL);  // not yet reaped: the group is still its own
        Reap(pid_);
    }
    if (readEnd_ >= 0) close(readEnd_);
}

bool RunningChild::WaitForOutput(const std::string& needle, int limitSeconds) {
    const auto deadline = Clock::now() + std::chrono::seconds(limitSeconds);
    std::array<char, 4096> buf{};
    while (output_.find(needle) == std::string::npos) {
        if (readEnd_ < 0) return false;
        pollfd p{readEnd_, POLLIN, 0};
        const int ready = poll(&p, 1, RemainingMs(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = read(readEnd_, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // it ended
        output_.append(buf.data(), static_cast<std::size_t>(n));
    }
    return true;
}

Xvfb::Xvfb(const std::string& screen) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error_ = "no pipe for Xvfb's display number";
        return;
    }
    const int readEnd = fds[0], writeEnd = HighFd(fds[1]);
    // Its messages go to a file nobody else sees (removed at once, read
    // through the descriptor): a pipe nobody drains could stop the server.
    char logName[] = "/tmp/zalvora-xvfb-XXXXXX";
    logFd_ = mkostemp(logName, O_CLOEXEC);
    if (logFd_ >= 0) {
        unlink(logName);
        logFd_ = HighFd(logFd_);
    }
    std::vector<Redirect> redirects{{writeEnd, 3}};
    if (logFd_ >= 0) redirects.insert(redirects.end(), {{logFd_, 1}, {logFd_, 2}});
    // SIGTERM if the test dies: Xvfb then removes its lock file and socket.
    pid_ = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"}, EnvironmentWith({}),
                 redirects, SIGTERM);
    close(writeEnd);
    if (pid_ < 0) {
        close(readEnd);
        error_ = "cannot start Xvfb";
        return;
    }
    // It writes the display's number and a newline once it takes clients.
    std::string number;
    const auto deadline = Clock::now() + std::chrono::seconds(kStartSeconds);
    std::array<char, 32> buf{};
    while (number.find('\n') == std::string::npos) {
        pollfd p{readEnd, POLLIN, 0};
        const int ready = poll(&p, 1, RemainingMs(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            error_ = "Xvfb reported no display within " + std::to_string(kStartSeconds) + " s";
            break;
        }
        const ssize_t n = read(readEnd, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = "Xvfb ended before it reported a display";
            break;
        }
        number.append(buf.data(), static_cast<std::size_t>(n));
    }
    close(readEnd);
    if (error_.empty()) {
        display_ = ":" + number.substr(0, number.find('\n'));
        return;
    }
    if (logFd_ >= 0) {
        std::string log(4096, '\0');
        const ssize_t n = pread(logFd_, log.data(), log.size(), 0);
        log.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        error_ += "; it said:\n" + log;
    }
}

Xvfb::~Xvfb() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        if (!WaitForEnd(pid_, Clock::now() + std::chrono::seconds(10))) kill(pid_, SIGKILL);
        Reap(pid_);
    }
    if (logFd_ >= 0) close(logFd_);
}

}  // namespace e2e
