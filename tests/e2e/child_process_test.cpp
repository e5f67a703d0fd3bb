// How the tests run a program: no shell between (arguments reach it as
// they are), its output whatever happens, and a hang ended at its limit
// together with everything it started.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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

// Two servers at once take two displays; each, once ended, leaves no
// socket behind. A display freed here may be taken at once by a server of
// another test running beside this one: its socket is then another file.
TEST(XvfbServer, EachTakesAFreeDisplayAndLeavesNothingBehind) {
    std::string socket[2];
    ino_t inode[2] = {0, 0};
    {
        const e2e::Xvfb a, b("640x480x24");
        ASSERT_TRUE(a.ok()) << a.error();
        ASSERT_TRUE(b.ok()) << b.error();
        EXPECT_NE(a.display(), b.display());
        int i = 0;
        for (const auto* x : {&a, &b}) {
            socket[i] = "/tmp/.X11-unix/X" + x->display().substr(1);
            struct stat st {};
            EXPECT_EQ(::stat(socket[i].c_str(), &st), 0) << socket[i];
            inode[i] = st.st_ino;
            ++i;
        }
    }
    for (int i = 0; i < 2; ++i) {
        struct stat st {};
        const bool there = ::stat(socket[i].c_str(), &st) == 0;
        EXPECT_FALSE(there && st.st_ino == inode[i]) << socket[i] << " was left behind";
    }
}

}  // namespace
