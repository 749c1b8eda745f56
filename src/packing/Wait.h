#pragma once

#include "platform/BatchFile.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

// Waiting for what a batch file produces. The batch runs as a process of its own; a
// wait sleeps until that process ends (the window in its event loop, the command line
// blocked in the system), then tests once what the batch should have produced. Both use
// the time limit and the messages given here.
namespace tarvelon::packing {

// What a wait found.
struct WaitStatus {
    enum class State { Waiting, Done, Failed };
    State state = State::Waiting;
    // A new position for the progress bar, or -1.
    int progress = -1;
    // Failed: what the user is told.
    std::string message;

    static WaitStatus waiting(int progress = -1) { return {State::Waiting, progress, {}}; }
    static WaitStatus done(int progress = -1) { return {State::Done, progress, {}}; }
    static WaitStatus failed(std::string message) { return {State::Failed, -1, std::move(message)}; }
};

// One wait: the batch whose end ends it, and the test of its result.
class ArchiveWait {
public:
    virtual ~ArchiveWait() = default;
    virtual platform::BatchProcess& batch() = 0;
    // Once the batch has ended (or never started): what it produced, tested once; Done
    // or Failed, the same on every later call.
    virtual WaitStatus ended() = 0;
    // What is awaited, for the messages: "the archive "X"".
    virtual std::string awaited() const = 0;
};

struct WaitPolicy {
    // Generous: packing takes seconds, but a large addon on a slow disk may take long,
    // and the user can always cancel.
    std::chrono::milliseconds timeLimit{std::chrono::minutes(10)};
};

std::string notStartedMessage(const std::string& batchFile);
std::string endedWithoutMessage(const std::string& batchFile, const std::string& awaited);
std::string timeLimitMessage(const std::string& awaited, std::chrono::milliseconds limit);
std::string cancelledMessage(const std::string& awaited);

// A wait under the time limit, with Cancel. The limit counts from construction.
class TimedWait {
public:
    TimedWait(ArchiveWait& wait, const WaitPolicy& policy);

    // Never blocks: Waiting while the batch runs within the limit; the wait's own result
    // once it has ended; Failed with the time-limit message once the limit has passed.
    WaitStatus check();
    // Blocks until the batch ends or the limit passes, then check(). Woken by the
    // batch's end, not by a timer.
    WaitStatus waitToEnd();
    // Failed with the cancel message. The batch is left running: it shows in a console
    // window of its own, and ending it could leave a half-written archive.
    WaitStatus cancel() const;
    // What is left of the time limit.
    std::chrono::milliseconds remaining() const;
    platform::BatchProcess& batch() { return m_wait.batch(); }
    const WaitPolicy& policy() const { return m_policy; }

private:
    ArchiveWait& m_wait;
    WaitPolicy m_policy;
    std::chrono::steady_clock::time_point m_deadline;
};

// The command line's wait: blocks until the batch has ended and its result is tested,
// or the time limit has passed; onProgress receives the result's progress value.
// Returns the last status (never Waiting).
WaitStatus waitBlocking(ArchiveWait& wait, const WaitPolicy& policy = {},
                        const std::function<void(int)>& onProgress = {});

// A file's modification time, or nothing when there is no such file. Taken when a step
// starts, so that its wait accepts only what the batch writes (a file's time moves on
// only when it is written again, whatever the clock's resolution).
std::optional<long long> fileTimeBefore(const std::string& path);
bool writtenSince(const std::string& path, const std::optional<long long>& before);

// A wait for nothing but the end of a batch, for steps that test no file (the
// unpackings); the caller checks how it ended.
class BatchEnd : public ArchiveWait {
public:
    BatchEnd(platform::BatchProcess& batch, std::string batchFile);
    platform::BatchProcess& batch() override { return m_batch; }
    WaitStatus ended() override;
    std::string awaited() const override;

private:
    platform::BatchProcess& m_batch;
    std::string m_batchFile;
};

}  // namespace tarvelon::packing
