#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarvelon::platform {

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

private:
    void release();

#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_pid = -1;
#endif
    std::optional<int> m_status;
};

// The folders of the PATH environment variable, in order.
std::vector<std::string> searchPath();

}  // namespace tarvelon::platform
