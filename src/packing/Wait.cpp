#include "packing/Wait.h"

#include "lines/Text.h"
#include "platform/Files.h"

#include <thread>

namespace tarvelon::packing {

namespace {

std::string duration(std::chrono::milliseconds limit)
{
    const auto ms = limit.count();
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

WaitStatus TimedWait::poll()
{
    WaitStatus status = m_wait.poll();
    if (status.state == WaitStatus::State::Waiting && std::chrono::steady_clock::now() >= m_deadline)
        return WaitStatus::failed(timeLimitMessage(m_wait.awaited(), m_policy.timeLimit));
    return status;
}

WaitStatus TimedWait::cancel() const
{
    return WaitStatus::failed(cancelledMessage(m_wait.awaited()));
}

WaitStatus waitBlocking(ArchiveWait& wait, const WaitPolicy& policy, const std::function<void(int)>& onProgress)
{
    TimedWait timed(wait, policy);
    for (;;) {
        WaitStatus status = timed.poll();
        if (status.progress >= 0 && onProgress)
            onProgress(status.progress);
        if (status.state != WaitStatus::State::Waiting)
            return status;
        std::this_thread::sleep_for(policy.interval);
    }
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
    return now && (!before || *now > *before);
}

BatchEnd::BatchEnd(platform::BatchProcess& batch, std::string batchFile)
    : m_batch(batch), m_batchFile(std::move(batchFile))
{}

WaitStatus BatchEnd::poll()
{
    if (!m_batch.started())
        return WaitStatus::failed(notStartedMessage(m_batchFile));
    return m_batch.running() ? WaitStatus::waiting() : WaitStatus::done();
}

std::string BatchEnd::awaited() const
{
    return "the end of \"" + m_batchFile + "\"";
}

}  // namespace tarvelon::packing
