#pragma once

#include "platform/BatchFile.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

// Waiting for what a batch file produces. The batch runs as a process of its own; a
// wait only tests, again and again, whether its result is there. The window tests from
// a timer behind a modal progress dialog, the command line from a sleeping loop; both
// use the interval, the time limit and the messages given here.
namespace tarvelon::packing {

// What one test of a wait found.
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

// One wait; poll() never blocks.
class ArchiveWait {
public:
    virtual ~ArchiveWait() = default;
    virtual WaitStatus poll() = 0;
    // What is awaited, for the messages: "the archive "X"".
    virtual std::string awaited() const = 0;
};

struct WaitPolicy {
    std::chrono::milliseconds interval{100};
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

    // The wait's own test; Failed with the time-limit message once the limit has
    // passed without an end.
    WaitStatus poll();
    // Failed with the cancel message. The batch is left running: it shows in a console
    // window of its own, and ending it could leave a half-written archive.
    WaitStatus cancel() const;
    const WaitPolicy& policy() const { return m_policy; }

private:
    ArchiveWait& m_wait;
    WaitPolicy m_policy;
    std::chrono::steady_clock::time_point m_deadline;
};

// The command line's wait: polls, sleeps for the interval, polls again, until the wait
// is done or failed or the time limit has passed; onProgress receives each new
// progress value. Returns the last status (never Waiting).
WaitStatus waitBlocking(ArchiveWait& wait, const WaitPolicy& policy = {},
                        const std::function<void(int)>& onProgress = {});

// A file's modification time, or nothing when there is no such file. Taken when a step
// starts, so that its wait accepts only what the batch writes (a file's time moves on
// only when it is written again, whatever the clock's resolution).
std::optional<long long> fileTimeBefore(const std::string& path);
bool writtenSince(const std::string& path, const std::optional<long long>& before);

// A wait for nothing but the end of a batch, for steps that test no file (the network
// merge's batches).
class BatchEnd : public ArchiveWait {
public:
    BatchEnd(platform::BatchProcess& batch, std::string batchFile);
    WaitStatus poll() override;
    std::string awaited() const override;

private:
    platform::BatchProcess& m_batch;
    std::string m_batchFile;
};

}  // namespace tarvelon::packing
