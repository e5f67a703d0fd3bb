// How the tests run a program: no shell between (arguments reach it as
// they are), its output whatever happens, and a hang ended at its limit
// together with everything it started.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "e2e/ChildProcess.h"

namespace {

using e2e::EnvironmentWith;
using e2e::RunChild;

TEST(ChildProcess, ArgumentsAndEnvironmentReachTheProgramAsTheyAre) {
    const auto r = RunChild({"sh", "-c", "printf '%s|' \"$1\" \"$E2E_VALUE\"; echo oops >&2; exit 3", "sh",
                             "a 'quoted' $HOME; word"},
                            EnvironmentWith({"E2E_VALUE=x y $PATH"}), 30);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.output, "a 'quoted' $HOME; word|x y $PATH|oops\n");
}

TEST(ChildProcess, AMissingProgramFailsAndSaysSo) {
    const auto r = RunChild({"/nonexistent/zalvora-e2e"}, EnvironmentWith({}), 30);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 127);
    EXPECT_NE(r.output.find("cannot execute"), std::string::npos) << r.output;
}

// Waits until the process has ended (a kill is delivered when it next
// runs, not at once), at most ten seconds; true when it has.
bool EndsSoon(pid_t pid) {
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return errno == ESRCH;  // already gone and reaped
    pollfd p{fd, POLLIN, 0};
    const bool ended = poll(&p, 1, 10000) == 1;
    close(fd);
    return ended;
}

TEST(ChildProcess, AHangIsEndedAtItsLimitWithItsGroupAndItsOutputSoFar) {
    // The shell starts a child of its own that keeps the output open.
    const auto r = RunChild({"sh", "-c", "sleep 600 & echo \"started $!\"; wait"}, EnvironmentWith({}), 1);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.exitCode, -1);
    ASSERT_EQ(r.output.rfind("started ", 0), 0u) << r.output;
    EXPECT_NE(r.output.find("was still running after 1 s"), std::string::npos) << r.output;
    const std::string grandchild = r.output.substr(8, r.output.find('\n') - 8);
    EXPECT_TRUE(EndsSoon(static_cast<pid_t>(std::stol(grandchild)))) << "pid " << grandchild << " left running";
}

std::string Socket(const std::string& display) { return "/tmp/.X11-unix/X" + display.substr(1); }

// Whether a server listens on the display's socket file.
bool Listening(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    path.copy(addr.sun_path, sizeof addr.sun_path - 1);
    const bool yes = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return yes;
}

// Two servers at once take two displays; each, once ended, leaves no socket
// behind. A display freed here may be taken at once by a server of another
// test running beside this one, and its new socket then even has the old
// one's inode number: a socket file is left behind only when nobody listens
// on it.
TEST(XvfbServer, EachTakesAFreeDisplayAndLeavesNothingBehind) {
    std::string socket[2];
    {
        const e2e::Xvfb a, b("640x480x24");
        ASSERT_TRUE(a.ok()) << a.error();
        ASSERT_TRUE(b.ok()) << b.error();
        EXPECT_NE(a.display(), b.display());
        int i = 0;
        for (const auto* x : {&a, &b}) {
            socket[i] = Socket(x->display());
            EXPECT_TRUE(Listening(socket[i])) << socket[i];
            ++i;
        }
    }
    for (const auto& path : socket) {
        struct stat st {};
        EXPECT_FALSE(::stat(path.c_str(), &st) == 0 && !Listening(path)) << path << " was left behind";
    }
}

}  // namespace
