/*
 * Builds the user messages for batch waits and runs a wait against a deadline fixed at
 * construction. TimedWait asks the ArchiveWait for its batch and, once that batch no longer runs,
 * for its tested result. Otherwise it fails after the time limit. fileTimeBefore and writtenSince
 * let a wait count only files written after its step started. BatchEnd is the wait that tests no
 * file.
 */
#include "packing/Wait.h"

#include "lines/Text.h"
#include "platform/Files.h"

#include <algorithm>

namespace tarvelon::packing {

namespace {

std::string duration(std::chrono::milliseconds limit)
{
    const auto ms = limit.count();
    // Whole minutes are shown as minutes: 600000 ms gives "10 minutes". 90000 ms leaves 30000, so
    // it is shown as formatFloat(90.0) and " seconds".
    if (ms % 60000 == 0)
        return lines::formatInt(ms / 60000) + (ms == 60000 ? " minute" : " minutes");
    return lines::formatFloat(double(ms) / 1000.0) + (ms == 1000 ? " second" : " seconds");
}

}  // namespace

std::string notStartedMessage(const std::string& batchFile)
{
    return "Cannot start the batch file \"" + batchFile + "\".";
}

std::string endedWithoutMessage(const std::string& batchFile, const std::string& awaited)
{
    return "The batch file \"" + batchFile + "\" ended without producing " + awaited
        + ". An archive tool may be missing or may have failed; " + platform::batchOutputPlace() + " shows why.";
}

std::string timeLimitMessage(const std::string& awaited, std::chrono::milliseconds limit)
{
    return "Stopped waiting for " + awaited + " after " + duration(limit) + ". The batch file may still be running.";
}

std::string cancelledMessage(const std::string& awaited)
{
    return "Stopped waiting for " + awaited + ". The batch file may still be running.";
}

TimedWait::TimedWait(ArchiveWait& wait, const WaitPolicy& policy)
    : m_wait(wait), m_policy(policy), m_deadline(std::chrono::steady_clock::now() + policy.timeLimit)
{}

WaitStatus TimedWait::check()
{
    // The end is tested before the deadline, so a batch that ended late still has its result
    // tested rather than reported as a timeout.
    if (!m_wait.batch().running())
        return m_wait.ended();
    if (std::chrono::steady_clock::now() >= m_deadline)
        return WaitStatus::failed(timeLimitMessage(m_wait.awaited(), m_policy.timeLimit));
    return WaitStatus::waiting();
}

WaitStatus TimedWait::waitToEnd()
{
    m_wait.batch().waitFor(remaining());
    WaitStatus status = check();
    // The system's timeout may end a hair before the limit by the steady clock.
    while (status.state == WaitStatus::State::Waiting) {
        // check() fails once the deadline has passed, so the loop ends at the latest then.
        m_wait.batch().waitFor(std::max(remaining(), std::chrono::milliseconds(1)));
        status = check();
    }
    return status;
}

WaitStatus TimedWait::cancel() const
{
    return WaitStatus::failed(cancelledMessage(m_wait.awaited()));
}

std::chrono::milliseconds TimedWait::remaining() const
{
    // Rounded up, so 0.4 ms left counts as 1 ms; once past the deadline it stays at 0 instead of
    // going negative.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - std::chrono::steady_clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

WaitStatus waitBlocking(ArchiveWait& wait, const WaitPolicy& policy, const std::function<void(int)>& onProgress)
{
    TimedWait timed(wait, policy);
    const WaitStatus status = timed.waitToEnd();
    // Only a real progress value (not -1) is passed on, and only when a callback was given.
    if (status.progress >= 0 && onProgress)
        onProgress(status.progress);
    return status;
}

std::optional<long long> fileTimeBefore(const std::string& path)
{
    if (!platform::fileExists(path))
        return std::nullopt;
    return platform::fileTime(path);
}

bool writtenSince(const std::string& path, const std::optional<long long>& before)
{
    const auto now = fileTimeBefore(path);
    // With no earlier time, any existing file counts as new. With an earlier time of 100, a file
    // still at 100 does not count.
    return now && (!before || *now > *before);
}

BatchEnd::BatchEnd(platform::BatchProcess& batch, std::string batchFile)
    : m_batch(batch), m_batchFile(std::move(batchFile))
{}

WaitStatus BatchEnd::ended()
{
    // Whether the batch succeeded is not tested here; only a batch that never started fails.
    if (!m_batch.started())
        return WaitStatus::failed(notStartedMessage(m_batchFile));
    return WaitStatus::done();
}

std::string BatchEnd::awaited() const
{
    return "the end of \"" + m_batchFile + "\"";
}

}  // namespace tarvelon::packing
