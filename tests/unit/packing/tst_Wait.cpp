#include "packing/Wait.h"

#include "PackingTestSupport.h"

#include <gtest/gtest.h>

#include <deque>

using namespace tarvelon;
using namespace std::chrono_literals;
using packing::WaitStatus;
using testsupport::contains;

namespace {

// Answers polls from a script; Waiting once the script is used up.
struct ScriptedWait : packing::ArchiveWait {
    std::deque<WaitStatus> script;
    int polls = 0;
    WaitStatus poll() override
    {
        ++polls;
        if (script.empty())
            return WaitStatus::waiting();
        WaitStatus next = script.front();
        script.pop_front();
        return next;
    }
    std::string awaited() const override { return "the archive \"x.rfa\""; }
};

}  // namespace

TEST(Wait, blockingWaitPassesProgressOnAndEndsWithTheWaitsOwnEnd)
{
    ScriptedWait wait;
    wait.script = {WaitStatus::waiting(), WaitStatus::waiting(78), WaitStatus::done(100)};
    std::vector<int> progress;
    const auto end = packing::waitBlocking(wait, {1ms, 10s}, [&](int value) { progress.push_back(value); });
    EXPECT_EQ(end.state, WaitStatus::State::Done);
    EXPECT_EQ(progress, (std::vector<int>{78, 100}));

    wait.script = {WaitStatus::failed("batch gone")};
    EXPECT_EQ(packing::waitBlocking(wait, {1ms, 10s}).message, "batch gone");
}

TEST(Wait, timeLimitEndsAWaitThatNeverEndsAndTheLoopSleepsBetweenPolls)
{
    ScriptedWait wait;
    const auto end = packing::waitBlocking(wait, {100ms, 350ms});
    EXPECT_EQ(end.state, WaitStatus::State::Failed);
    EXPECT_EQ(end.message,
              "Stopped waiting for the archive \"x.rfa\" after 0.35 seconds. The batch file may still be running.");
    // A busy loop would have polled thousands of times.
    EXPECT_GE(wait.polls, 3);
    EXPECT_LE(wait.polls, 6);
}

TEST(Wait, messagesNameWhatWasAwaited)
{
    ScriptedWait wait;
    packing::TimedWait timed(wait, {});
    EXPECT_EQ(timed.policy().interval, 100ms);
    EXPECT_EQ(timed.cancel().message,
              "Stopped waiting for the archive \"x.rfa\". The batch file may still be running.");
    EXPECT_TRUE(contains(packing::timeLimitMessage("it", 10min), "after 10 minutes."));
    EXPECT_TRUE(contains(packing::timeLimitMessage("it", 1min), "after 1 minute."));
    EXPECT_EQ(packing::endedWithoutMessage("C:\\T\\pack.bat", "the archive \"C:\\T\\B.rfa\""),
              "The batch file \"C:\\T\\pack.bat\" ended without producing the archive \"C:\\T\\B.rfa\". An archive "
              "tool may be missing or may have failed; "
                  + platform::batchOutputPlace() + " shows why.");
    // Without a window of its own the batch printed where this program prints.
    EXPECT_EQ(platform::batchOutputPlace(), "the batch's output above");
}
