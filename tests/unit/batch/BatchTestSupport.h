#pragma once

#include "platform/BatchFile.h"

#include <chrono>
#include <thread>

namespace tarvelon::testsupport {

inline void useBuiltRunner()
{
    platform::setBatchRunner(TARVELON_BUILD_ROOT "/tarvelon-batch");
    platform::setBatchTerminal(false);
}

// Polls as the window's waits do, until the batch has ended; false on a time-out.
inline bool waitUntilEnded(platform::BatchProcess& batch, std::chrono::seconds limit = std::chrono::seconds(60))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (batch.running()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace tarvelon::testsupport
