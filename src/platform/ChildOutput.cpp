/*
 * Redirects standard output to standard error at the descriptor level while an object lives, and
 * ignores SIGPIPE on POSIX systems; on Windows both do nothing.
 */
#include "platform/ChildOutput.h"

#include <cstdio>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tarvelon::platform {

#ifdef _WIN32

ChildOutputToErrors::ChildOutputToErrors() = default;
ChildOutputToErrors::~ChildOutputToErrors() = default;

// Windows has no signal for it: the write fails.
void keepRunningWhenOutputCloses() {}

#else

ChildOutputToErrors::ChildOutputToErrors()
{
    std::fflush(stdout);
    // A copy numbered 3 or higher and closed on exec keeps the real output for the destructor.
    m_savedOutput = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    // If redirecting fails, nothing stays saved and the destructor restores nothing.
    if (m_savedOutput >= 0 && dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        close(m_savedOutput);
        m_savedOutput = -1;
    }
}

ChildOutputToErrors::~ChildOutputToErrors()
{
    if (m_savedOutput < 0)
        return;
    std::fflush(stdout);
    dup2(m_savedOutput, STDOUT_FILENO);
    close(m_savedOutput);
}

void keepRunningWhenOutputCloses()
{
    std::signal(SIGPIPE, SIG_IGN);
}

#endif

}  // namespace tarvelon::platform
