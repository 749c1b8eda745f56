/*
 * Starts child processes and tracks their end. On Windows this uses a process handle; on POSIX it
 * uses a pid plus a descriptor that turns readable when the child ends. running() and wait() store
 * the exit code in m_status and drop the native resource, and started() keeps answering from
 * m_status after that. ProcessEnd owns a separate duplicate of that resource, so an event loop can
 * watch it after the Process is gone.
 */
#include "platform/Process.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <thread>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tarvelon::platform {

Process::Process(Process&& other) noexcept
{
    *this = std::move(other);
}

// Releases what this object held, then takes the other's handle or pid, end descriptor and status,
// leaving the source never-started so its destructor does nothing.
Process& Process::operator=(Process&& other) noexcept
{
    if (this != &other) {
        release();
#ifdef _WIN32
        m_handle = std::exchange(other.m_handle, nullptr);
#else
        m_pid = std::exchange(other.m_pid, -1);
        m_endFd = std::exchange(other.m_endFd, -1);
#endif
        m_status = std::exchange(other.m_status, std::nullopt);
    }
    return *this;
}

Process::~Process()
{
    release();
}

std::optional<int> Process::exitStatus()
{
    running();
    return m_status;
}

ProcessEnd::ProcessEnd(ProcessEnd&& other) noexcept
{
    *this = std::move(other);
}

// Swapping, not closing, hands this object's old handle to the source, whose destructor closes it.
ProcessEnd& ProcessEnd::operator=(ProcessEnd&& other) noexcept
{
    if (this != &other)
        std::swap(m_handle, other.m_handle);
    return *this;
}

#ifdef _WIN32

namespace {

// Quoting that the C runtime's argument splitting undoes.
std::string commandLineArgument(const std::string& argument)
{
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos)
        return argument;
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

}  // namespace

Process Process::start(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingFolder, bool ownGroup, int /*outputFd*/)
{
    std::string commandLine = commandLineArgument(program);
    for (const auto& argument : arguments)
        commandLine += " " + commandLineArgument(argument);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    Process process;
    // program is also passed as the module name, so Windows runs that file instead of searching
    // for the command line's first word; inheritable handles pass to the child.
    if (CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                       ownGroup ? CREATE_NEW_PROCESS_GROUP : 0, nullptr,
                       workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &info)) {
        CloseHandle(info.hThread);
        process.m_handle = info.hProcess;
    }
    return process;
}

ProcessEnd::~ProcessEnd()
{
    if (m_handle)
        CloseHandle(m_handle);
}

bool ProcessEnd::valid() const
{
    return m_handle != nullptr;
}

namespace {

DWORD milliseconds(std::chrono::milliseconds limit)
{
    // Clamped below INFINITE so a huge limit stays a finite wait, and a negative one becomes an
    // immediate check.
    return DWORD(std::clamp<long long>(limit.count(), 0, INFINITE - 1));
}

}  // namespace

bool ProcessEnd::wait(std::chrono::milliseconds limit) const
{
    return !m_handle || WaitForSingleObject(m_handle, milliseconds(limit)) == WAIT_OBJECT_0;
}

Process Process::adopt(void* handle)
{
    Process process;
    process.m_handle = handle;
    return process;
}

bool Process::started() const
{
    return m_handle != nullptr || m_status.has_value();
}

bool Process::running()
{
    if (!m_handle)
        return false;
    // A zero timeout only polls; once signalled, the exit code is stored and the handle closed, so
    // later calls answer from m_status.
    if (WaitForSingleObject(m_handle, 0) != WAIT_OBJECT_0)
        return true;
    DWORD code = 0;
    GetExitCodeProcess(m_handle, &code);
    m_status = int(code);
    CloseHandle(m_handle);
    m_handle = nullptr;
    return false;
}

int Process::wait()
{
    if (m_handle)
        WaitForSingleObject(m_handle, INFINITE);
    running();
    return m_status.value_or(-1);
}

bool Process::waitFor(std::chrono::milliseconds limit)
{
    if (m_handle)
        WaitForSingleObject(m_handle, milliseconds(limit));
    return !running();
}

ProcessEnd Process::end() const
{
    HANDLE copy = nullptr;
    // The copy carries only SYNCHRONIZE access, which waiting needs, and is not inherited by
    // children.
    if (!m_handle || !DuplicateHandle(GetCurrentProcess(), m_handle, GetCurrentProcess(), &copy, SYNCHRONIZE, FALSE, 0))
        return {};
    return ProcessEnd(copy);
}

void Process::release()
{
    if (m_handle)
        CloseHandle(m_handle);
    m_handle = nullptr;
}

#else

namespace {

// Readable once pid has ended: a pidfd where the kernel has them, else a pipe whose
// write end a thread closes once waitid has seen the end (WNOWAIT leaves the process
// to be waited for as before).
int endFdFor(pid_t pid)
{
#ifdef SYS_pidfd_open
    // A pidfd polls readable once the process exits.
    if (const long fd = syscall(SYS_pidfd_open, pid, 0); fd >= 0)
        return int(fd);
#endif
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    std::thread([pid, writeEnd = ends[1]] {
        siginfo_t info{};
        while (waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {}
        close(writeEnd);
    }).detach();
    return ends[0];
}

// Blocks until fd is readable or limit has passed; true when it is readable.
bool waitReadable(int fd, std::chrono::milliseconds limit)
{
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + limit;
    for (;;) {
        // Rounded up so the last poll does not wake a millisecond early and spin on zero timeouts;
        // clamped into poll's int range.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd watched{fd, POLLIN, 0};
        const int got = poll(&watched, 1, int(std::clamp<long long>(left, 0, INT_MAX)));
        // A ready descriptor or a real error ends the wait; EINTR and an early timeout loop again
        // with the time left.
        if (got != 0 && !(got < 0 && errno == EINTR))
            return got > 0;
        if (got == 0 && Clock::now() >= until)
            return false;
    }
}

int decode(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A child killed by a signal gives 128 plus its number, so SIGKILL (9) gives 137; any other
    // status gives -1.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

Process Process::start(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingFolder, bool ownGroup, int outputFd)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // posix_spawn, not fork: the child shares our memory until its exec instead of
    // copying our page tables, so we pay no copy-on-write fault for every page we touch
    // after the start. It reports a failed chdir or exec as its result.
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return {};
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return {};
    }
    // The child starts with no blocked signals and SIGPIPE at its default action, whatever this
    // process masks or ignores.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (ownGroup) {
        flags |= POSIX_SPAWN_SETPGROUP;
        // Group 0 makes the child leader of a new group numbered by its own pid.
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    posix_spawnattr_setflags(&attributes, flags);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    if (outputFd >= 0) {
        // Both streams go to the one descriptor, so output and errors interleave there.
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDERR_FILENO);
    }
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);

    Process process;
    if (failed != 0)
        return process;
    process.m_pid = pid;
    // A -1 end descriptor, when pipe2 failed, still leaves a started process; waitFor then blocks
    // without a limit.
    process.m_endFd = endFdFor(pid);
    return process;
}

ProcessEnd::~ProcessEnd()
{
    if (m_handle >= 0)
        close(m_handle);
}

bool ProcessEnd::valid() const
{
    return m_handle >= 0;
}

bool ProcessEnd::wait(std::chrono::milliseconds limit) const
{
    return m_handle < 0 || waitReadable(m_handle, limit);
}

bool Process::started() const
{
    return m_pid > 0 || m_status.has_value();
}

bool Process::running()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    pid_t done;
    do
        done = waitpid(m_pid, &status, WNOHANG);
    while (done < 0 && errno == EINTR);
    if (done == 0)
        return true;
    // Any result other than the pid, meaning waitpid failed, records -1; either way the pid and
    // end descriptor are dropped so the child is not waited for twice.
    m_status = done == m_pid ? decode(status) : -1;
    m_pid = -1;
    closeEnd();
    return false;
}

int Process::wait()
{
    if (m_pid > 0) {
        int status = 0;
        pid_t done;
        do
            done = waitpid(m_pid, &status, 0);
        while (done < 0 && errno == EINTR);
        m_status = done == m_pid ? decode(status) : -1;
        m_pid = -1;
        closeEnd();
    }
    return m_status.value_or(-1);
}

bool Process::waitFor(std::chrono::milliseconds limit)
{
    if (m_pid > 0 && m_endFd < 0)
        wait();  // no descriptor to sleep on (none left): the end itself, without the limit
    else if (m_pid > 0)
        waitReadable(m_endFd, limit);
    // Whatever ended the sleep, running() decides, reaping the child if it has ended.
    return !running();
}

ProcessEnd Process::end() const
{
    // A close-on-exec duplicate, so the ProcessEnd closes its own copy regardless of closeEnd().
    return ProcessEnd(m_endFd >= 0 ? fcntl(m_endFd, F_DUPFD_CLOEXEC, 0) : -1);
}

void Process::closeEnd()
{
    if (m_endFd >= 0)
        close(m_endFd);
    m_endFd = -1;
}

void Process::release()
{
    // A child still running is reaped by a detached thread so no zombie stays; one already ended
    // was reaped by running() itself.
    if (m_pid > 0 && running()) {
        const pid_t pid = m_pid;
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        }).detach();
    }
    m_pid = -1;
    closeEnd();
}

#endif

std::vector<std::string> searchPath()
{
#ifdef _WIN32
    constexpr char separator = ';';
#else
    constexpr char separator = ':';
#endif
    std::vector<std::string> folders;
    const char* path = std::getenv("PATH");
    const std::string rest = path ? path : "";
    std::size_t pos = 0;
    // Splits on the separator, skipping empty pieces: "a::b:" gives a and b, and an unset or empty
    // PATH gives nothing. The loop runs once past the last separator so the final piece is taken.
    while (pos <= rest.size()) {
        const std::size_t end = std::min(rest.find(separator, pos), rest.size());
        if (end > pos)
            folders.push_back(rest.substr(pos, end - pos));
        pos = end + 1;
    }
    return folders;
}

}  // namespace tarvelon::platform
