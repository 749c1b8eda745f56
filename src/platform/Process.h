#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tarvelon::platform {

// Ready once a process has ended, for a caller that waits on other events too (a
// window's event loop): on Linux a process file descriptor, readable then; on Windows a
// process handle, signalled then. It holds a handle of its own, so it stays valid
// whatever becomes of the Process it came from. An invalid one stands for a process that
// has ended and been waited for already, or never started.
class ProcessEnd {
public:
#ifdef _WIN32
    using Native = void*;
#else
    using Native = int;
#endif
    ProcessEnd() = default;
    explicit ProcessEnd(Native handle) : m_handle(handle) {}
    ProcessEnd(ProcessEnd&& other) noexcept;
    ProcessEnd& operator=(ProcessEnd&& other) noexcept;
    ProcessEnd(const ProcessEnd&) = delete;
    ProcessEnd& operator=(const ProcessEnd&) = delete;
    ~ProcessEnd();

    bool valid() const;
    Native native() const
    {
        return m_handle;
    }
    // Blocks until the process has ended or limit has passed, whichever comes first;
    // true once it has ended (at once for an invalid one).
    bool wait(std::chrono::milliseconds limit) const;

private:
#ifdef _WIN32
    Native m_handle = nullptr;
#else
    Native m_handle = -1;
#endif
};

// A program running as a process of its own. Moving hands the process over; dropping a
// handle of a running process leaves the process running (it is reaped in the
// background, so no zombie stays behind).
class Process {
public:
    Process() = default;
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    // Starts program (a host path) with arguments in workingFolder (a host path; empty
    // for the current folder), returning at once. A program that cannot be started
    // gives a handle that was never started. With ownGroup the process and its
    // children no longer get the keyboard interrupts of our console. outputFd, where
    // not -1, receives the process's standard output and error (not on Windows).
    static Process start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingFolder, bool ownGroup = false, int outputFd = -1);

#ifdef _WIN32
    // Takes over a process handle that another call (the shell's) returned.
    static Process adopt(void* handle);
#endif

    bool started() const;
    // Whether the process has not ended yet; never blocks.
    bool running();
    // Its exit code once it has ended (128 + signal number for a signal); empty while
    // it runs or when it never started.
    std::optional<int> exitStatus();
    // Blocks until the process ends and returns exitStatus(); -1 if it never started.
    int wait();
    // Blocks until the process ends or limit has passed; true once it has ended. The
    // process's own end wakes it, not a timer.
    bool waitFor(std::chrono::milliseconds limit);
    // What to watch for the end; invalid once the process has been waited for.
    ProcessEnd end() const;

private:
    void release();
#ifndef _WIN32
    void closeEnd();
#endif

#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_pid = -1;
    int m_endFd = -1;  // a pidfd, or the read end of a pipe closed at the end
#endif
    std::optional<int> m_status;
};

// The folders of the PATH environment variable, in order.
std::vector<std::string> searchPath();

}  // namespace tarvelon::platform
