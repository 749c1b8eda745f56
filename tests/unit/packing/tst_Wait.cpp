/*
 * Tests the packing waits. An ArchiveWait supplies a batch process, a test of whether its result
 * has arrived, and a description of what is awaited; TimedWait and waitBlocking watch the process
 * and test the result only after it has ended, within a time limit. CountingWait counts the calls
 * to ended(), so the tests can show that no result is tested while the batch still runs. The batch
 * bodies are shell commands run in a temporary folder.
 */
#include "packing/Wait.h"

#include "PackingTestSupport.h"

#include <gtest/gtest.h>

using namespace tarvelon;
using namespace std::chrono_literals;
using packing::WaitStatus;
using testsupport::contains;
using testsupport::StubRunner;
using testsupport::TempDir;

namespace {

// A batch run by a stand-in runner, and a wait that counts how often its result is
// tested.
struct CountingWait : packing::ArchiveWait {
    platform::BatchProcess process;
    int tests = 0;
    // What ended() reports; done(100) also hands 100 to waitBlocking's progress callback.
    WaitStatus result = WaitStatus::done(100);

    CountingWait(const TempDir& dir, const std::string& body) : runner(dir, body)
    {
        // Started in the body rather than the initialiser list: runner is declared last, so it is
        // only built after the other members, and the batch must start after it exists.
        process = platform::startBatchFile(dir.folder(), "x.bat", {"rem"}, true);
    }
    platform::BatchProcess& batch() override { return process; }
    WaitStatus ended() override
    {
        ++tests;
        return result;
    }
    std::string awaited() const override { return "the archive \"x.rfa\""; }

private:
    StubRunner runner;
};

}  // namespace

// The only timeout is ten minutes away: the wait returns because the batch's process
// ended, and the result is tested once, after that.
TEST(Wait, theBatchsEndWakesTheWaitAndTheResultIsTestedOnce)
{
    TempDir dir;
    CountingWait wait(dir, "sleep 0.3");
    // One check while the batch sleeps reports Waiting and must not call ended().
    EXPECT_EQ(packing::TimedWait(wait, {}).check().state, WaitStatus::State::Waiting);
    EXPECT_EQ(wait.tests, 0) << "tested while the batch runs";

    std::vector<int> progress;
    // The limit is far off, so the return after about 0.3 s comes from the process ending.
    const auto end = packing::waitBlocking(wait, {10min}, [&](int value) { progress.push_back(value); });
    EXPECT_EQ(end.state, WaitStatus::State::Done);
    EXPECT_EQ(wait.tests, 1);
    EXPECT_EQ(progress, (std::vector<int>{100}));
    EXPECT_FALSE(wait.process.running());

    // A batch that has ended already, or failed: its result at once.
    wait.result = WaitStatus::failed("batch gone");
    // The process has already ended, so the result is tested at once and its message returned.
    EXPECT_EQ(packing::waitBlocking(wait, {10min}).message, "batch gone");
}

TEST(Wait, theTimeLimitEndsAWaitWhoseBatchRunsOnAndLeavesItRunning)
{
    TempDir dir;
    CountingWait wait(dir, "sleep 5");
    // A 300 ms limit against a 5 s sleep: the limit ends the wait first.
    const auto end = packing::waitBlocking(wait, {300ms});
    EXPECT_EQ(end.state, WaitStatus::State::Failed);
    EXPECT_EQ(end.message,
              "Stopped waiting for the archive \"x.rfa\" after 0.3 seconds. The batch file may still be running.");
    EXPECT_EQ(wait.tests, 0) << "the result of a batch that has not ended was tested";
    // Reaching the time limit does not stop the batch.
    EXPECT_TRUE(wait.process.running());
}

TEST(Wait, aKilledBatchHasEndedWithAFailure)
{
    TempDir dir;
    // The shell kills itself with signal 9.
    CountingWait wait(dir, "kill -9 $$");
    packing::BatchEnd end(wait.process, "C:\\T\\unpack.bat");
    // BatchEnd waits only for the process to end, so even a killed batch finishes the wait as
    // Done.
    EXPECT_EQ(packing::waitBlocking(end, {10min}).state, WaitStatus::State::Done);
    // A shell reports death by signal n as 128 + n, here 137.
    EXPECT_EQ(wait.process.exitStatus(), 128 + 9);
    EXPECT_TRUE(contains(testsupport::errorOf([&] { platform::checkBatchEnded(wait.process, "C:\\T\\unpack.bat"); }),
                         "\"C:\\T\\unpack.bat\" ended with a failure"));
}

TEST(Wait, messagesNameWhatWasAwaited)
{
    TempDir dir;
    CountingWait wait(dir, "true");
    packing::TimedWait timed(wait, {});
    // An empty policy takes the default limit of ten minutes.
    EXPECT_EQ(timed.policy().timeLimit, 10min);
    // Cancelling gives the time-limit message without the elapsed time.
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
