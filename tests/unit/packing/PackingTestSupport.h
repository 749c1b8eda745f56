#pragma once

#include "lines/StepError.h"
#include "packing/Wait.h"
#include "platform/BatchFile.h"

#include "TestSupport.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace tarvelon::testsupport {

// The message of the StepError that f throws, or "no error".
inline std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const StepError& e) {
        return e.what();
    }
    return "no error";
}

inline bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A stand-in for the batch runner: a shell script that runs body in the batch's folder
// and ignores the batch file, so a test decides what "the tools" produce and when.
// Stays in force until the object goes.
class StubRunner {
public:
    StubRunner(const TempDir& dir, const std::string& body)
    {
        const auto script = dir / "stub-runner.sh";
        writeFile(script, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        platform::setBatchRunner(script.string());
        platform::setBatchTerminal(false);
    }
    ~StubRunner() { platform::setBatchRunner({}); }
    StubRunner(const StubRunner&) = delete;
    StubRunner& operator=(const StubRunner&) = delete;
};

// Polls every 10 ms until the wait is no longer Waiting; Failed after limit.
inline packing::WaitStatus pollToEnd(packing::ArchiveWait& wait,
                                     std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    packing::WaitPolicy policy;
    policy.interval = std::chrono::milliseconds(10);
    policy.timeLimit = limit;
    return packing::waitBlocking(wait, policy);
}

inline bool waitUntilEnded(platform::BatchProcess& batch)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (batch.running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !batch.running();
}

} // namespace tarvelon::testsupport
