#include "platform/Process.h"

#include <gtest/gtest.h>

#include <csignal>

#include <poll.h>

using namespace tarvelon;
using namespace std::chrono_literals;

namespace {

platform::Process shell(const std::string& script)
{
    return platform::Process::start("/bin/sh", {"-c", script}, {});
}

// Whether an end handle is ready now, without waiting.
bool readyNow(const platform::ProcessEnd& end)
{
    pollfd watched{end.native(), POLLIN, 0};
    return poll(&watched, 1, 0) == 1;
}

}  // namespace

// The waits are woken by the process's end: with a ten-minute limit, returning at all
// means the end woke them.
TEST(Process, aWaitEndsWithTheProcessAndGivesItsExitStatus)
{
    platform::Process quick = shell("sleep 0.2; exit 3");
    EXPECT_TRUE(quick.waitFor(10min));
    EXPECT_EQ(quick.exitStatus(), 3);
    EXPECT_FALSE(quick.end().valid()) << "nothing left to watch once waited for";

    platform::Process killed = shell("kill -9 $$");
    EXPECT_TRUE(killed.waitFor(10min));
    EXPECT_EQ(killed.exitStatus(), 128 + SIGKILL);

    platform::Process never = platform::Process::start("/no/such/program", {}, {});
    EXPECT_FALSE(never.started());
    EXPECT_TRUE(never.waitFor(10min));
    EXPECT_FALSE(never.end().valid());
}

TEST(Process, aLimitEndsTheWaitWhileTheProcessRunsOn)
{
    platform::Process slow = shell("sleep 5");
    EXPECT_FALSE(slow.waitFor(100ms));
    EXPECT_TRUE(slow.running());
    EXPECT_FALSE(slow.exitStatus());
}

// What an event loop watches: not ready while the process runs, ready once it has
// ended, and still valid after the Process has been waited for or dropped.
TEST(Process, theEndHandleIsReadyExactlyOnceTheProcessHasEnded)
{
    platform::Process child = shell("sleep 5");
    platform::ProcessEnd end = child.end();
    ASSERT_TRUE(end.valid());
    EXPECT_FALSE(readyNow(end));
    EXPECT_FALSE(end.wait(50ms));

    platform::Process quick = shell("exit 0");
    platform::ProcessEnd quickEnd = quick.end();
    EXPECT_TRUE(quickEnd.wait(10min));
    EXPECT_TRUE(readyNow(quickEnd));
    EXPECT_EQ(quick.wait(), 0);
    EXPECT_TRUE(readyNow(quickEnd)) << "a reaped process still reads as ended";
    quick = {};
    EXPECT_TRUE(quickEnd.wait(10min));
}
