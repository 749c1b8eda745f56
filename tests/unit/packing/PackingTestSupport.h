#pragma once

#include "packing/Wait.h"

#include "TestSupport.h"
#include "ToolSupport.h"

#include <chrono>
#include <string>

namespace tarvelon::testsupport {

inline bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Polls every 10 ms until the wait is no longer Waiting; Failed after limit.
inline packing::WaitStatus pollToEnd(packing::ArchiveWait& wait,
                                     std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    packing::WaitPolicy policy;
    policy.interval = std::chrono::milliseconds(10);
    policy.timeLimit = limit;
    return packing::waitBlocking(wait, policy);
}

} // namespace tarvelon::testsupport
