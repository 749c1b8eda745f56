#include "platform/ProgramLock.h"

#include "lines/StepError.h"
#include "platform/HostPath.h"

#include <map>
#include <mutex>
#include <string_view>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvelon::platform {

namespace {

#ifdef _WIN32
using Handle = HANDLE;
const Handle noHandle = INVALID_HANDLE_VALUE;
#else
using Handle = int;
const Handle noHandle = -1;
#endif

// The locks this process holds, by host path, with how many holders share each.
struct Held {
    Handle handle = noHandle;
    int holders = 0;
};
std::mutex g_mutex;
std::map<std::string, Held> g_held;

long long processId()
{
#ifdef _WIN32
    return static_cast<long long>(GetCurrentProcessId());
#else
    return static_cast<long long>(getpid());
#endif
}

#ifdef _WIN32

// The lock covers a byte far past the text, so that others can still read who holds it.
bool tryLock(Handle handle)
{
    OVERLAPPED at{};
    at.Offset = 0x7ffffff0;
    return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}

Handle openLockFile(const std::string& host)
{
    return CreateFileA(host.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

void closeLockFile(Handle handle)
{
    CloseHandle(handle);
}

std::string readHolder(Handle handle)
{
    char buffer[256] = {};
    DWORD got = 0;
    OVERLAPPED at{};
    if (!ReadFile(handle, buffer, sizeof buffer - 1, &got, &at))
        return {};
    return std::string(buffer, got);
}

// Windows keeps a file that others have open; the lock file stays.
bool stillNamed(Handle, const std::string&)
{
    return true;
}

void removeLockFile(const std::string&) {}

void writeHolder(Handle handle, const std::string& text)
{
    DWORD written = 0;
    OVERLAPPED at{};
    SetFilePointer(handle, 0, nullptr, FILE_BEGIN);
    SetEndOfFile(handle);
    WriteFile(handle, text.data(), DWORD(text.size()), &written, &at);
}

#else

bool tryLock(Handle handle)
{
    return flock(handle, LOCK_EX | LOCK_NB) == 0;
}

Handle openLockFile(const std::string& host)
{
    return open(host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
}

void closeLockFile(Handle handle)
{
    close(handle);
}

std::string readHolder(Handle handle)
{
    char buffer[256] = {};
    const ssize_t got = pread(handle, buffer, sizeof buffer - 1, 0);
    return got > 0 ? std::string(buffer, std::size_t(got)) : std::string();
}

// Whether the locked file is still the one of that name: a run that ends removes the
// file, and a run that locked the removed file holds nothing.
bool stillNamed(Handle handle, const std::string& host)
{
    struct stat opened {
    }, named{};
    return fstat(handle, &opened) == 0 && stat(host.c_str(), &named) == 0 && opened.st_ino == named.st_ino
        && opened.st_dev == named.st_dev;
}

void removeLockFile(const std::string& host)
{
    unlink(host.c_str());
}

void writeHolder(Handle handle, const std::string& text)
{
    if (ftruncate(handle, 0) == 0 && pwrite(handle, text.data(), text.size(), 0) == ssize_t(text.size()))
        return;
}

#endif

}  // namespace

ProgramLock::ProgramLock(const std::string& programFolder, const std::string& program,
                         std::chrono::milliseconds patience)
    : m_file(hostPath(programFolder + "tarvelon.lock"))
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    Held& held = g_held[m_file];
    if (held.holders > 0) {
        ++held.holders;
        return;
    }
    const auto until = std::chrono::steady_clock::now() + patience;
    Handle handle = noHandle;
    for (;;) {
        handle = openLockFile(m_file);
        if (handle == noHandle) {
            g_held.erase(m_file);
            // A program folder that cannot hold the file (read-only) runs unlocked; the
            // steps report what they cannot write themselves.
            return;
        }
        if (tryLock(handle)) {
            if (stillNamed(handle, m_file))
                break;
        } else if (std::chrono::steady_clock::now() >= until) {
            std::string holder = readHolder(handle);
            closeLockFile(handle);
            g_held.erase(m_file);
            while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\r'))
                holder.pop_back();
            throw StepError("Another run of Tarvelon works in the program folder \"" + programFolder + "\" ("
                            + (holder.empty() ? std::string("unknown process") : holder)
                            + "). Let it end, then try again.");
        }
        closeLockFile(handle);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    writeHolder(handle, program + ", process " + std::to_string(processId()) + "\n");
    held.handle = handle;
    held.holders = 1;
}

ProgramLock::~ProgramLock()
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    const auto it = g_held.find(m_file);
    if (it == g_held.end())
        return;
    if (--it->second.holders > 0)
        return;
    // Removed while still locked, so that no run finds it unlocked under its name.
    removeLockFile(m_file);
    closeLockFile(it->second.handle);
    g_held.erase(it);
}

}  // namespace tarvelon::platform
