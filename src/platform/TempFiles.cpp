#include "platform/TempFiles.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <random>
#include <set>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <process.h>
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <fstream>
#include <optional>
#include <sstream>
#endif
#endif

namespace fs = std::filesystem;

namespace tarvelon::platform {

namespace {

constexpr std::string_view prefix = ".tvtmp-";

long long processId()
{
#ifdef _WIN32
    return _getpid();
#else
    return getpid();
#endif
}

// A process that started this long after the file was last written cannot have written it.
constexpr long long laterStartSeconds = 1;

#ifdef __linux__
// When the process started, in seconds since the epoch, and whether it has ended
// (a zombie: killed, and its parent has not yet taken its exit status); nullopt when
// /proc cannot tell.
struct ProcessStart {
    bool ended = false;
    double started = 0;
};

std::optional<ProcessStart> processStart(long long pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return std::nullopt;
    // The name in parentheses may hold blanks and parentheses itself.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(text.substr(close + 1));
    char state = 0;
    fields >> state;
    ProcessStart result;
    result.ended = state == 'Z' || state == 'X';
    // Fields 4 to 21 stand between the state and the start (field 22, in clock ticks
    // since the boot).
    std::string skipped;
    for (int field = 4; field < 22; ++field)
        fields >> skipped;
    unsigned long long ticks = 0;
    if (!(fields >> ticks))
        return std::nullopt;
    std::ifstream system("/proc/stat");
    long long boot = -1;
    for (std::string line; std::getline(system, line);)
        if (line.starts_with("btime "))
            std::from_chars(line.data() + 6, line.data() + line.size(), boot);
    const long perSecond = sysconf(_SC_CLK_TCK);
    if (boot < 0 || perSecond <= 0)
        return std::nullopt;
    result.started = double(boot) + double(ticks) / double(perSecond);
    return result;
}
#endif

// Whether the process whose id a temporary file carries may still be writing it; only
// a process that certainly ended, or a later one that got its id, says no.
bool writerMayRun(long long pid, const fs::path& file)
{
#ifdef _WIN32
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return GetLastError() != ERROR_INVALID_PARAMETER;  // no process has that id
    DWORD code = 0;
    bool may = GetExitCodeProcess(process, &code) == 0 || code == STILL_ACTIVE;
    FILETIME created{}, exited{}, kernel{}, user{};
    WIN32_FILE_ATTRIBUTE_DATA written{};
    if (may && GetProcessTimes(process, &created, &exited, &kernel, &user)
        && GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &written)) {
        const auto count = [](const FILETIME& t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
        // In units of 100 ns.
        may = count(created) <= count(written.ftLastWriteTime) + ULONGLONG(laterStartSeconds) * 10000000;
    }
    CloseHandle(process);
    return may;
#else
    if (kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
#ifdef __linux__
    const auto start = processStart(pid);
    struct stat written {};
    if (start && (start->ended || (::stat(file.c_str(), &written) == 0
                                   && start->started > double(written.st_mtim.tv_sec) + double(laterStartSeconds))))
        return false;
#else
    (void)file;
#endif
    return true;
#endif
}

}  // namespace

std::string temporaryName()
{
    static std::mutex mutex;
    static std::mt19937 engine{std::random_device{}()};
    std::uint32_t token = 0;
    {
        std::lock_guard lock(mutex);
        token = static_cast<std::uint32_t>(engine());
    }
    char name[40];
    std::snprintf(name, sizeof name, ".tvtmp-%lld-%08x", processId(), static_cast<unsigned>(token));
    return name;
}

bool isStaleTemporary(const fs::path& file)
{
    const std::string name = file.filename().string();
    if (!name.starts_with(prefix))
        return false;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    long long pid = 0;
    const auto [dash, ec] = std::from_chars(first, last, pid);
    if (ec != std::errc() || dash == first || dash == last || *dash != '-' || last - dash != 9)
        return false;
    for (const char* p = dash + 1; p != last; ++p)
        if (!std::isxdigit(static_cast<unsigned char>(*p)))
            return false;
    if (pid == processId())
        return false;
    if (!writerMayRun(pid, file))
        return true;
    // The id may since have gone to another process.
    std::error_code error;
    const auto written = fs::last_write_time(file, error);
    return !error && fs::file_time_type::clock::now() - written > std::chrono::hours(24);
}

void removeStaleTemporaries(const fs::path& folder)
{
    static std::mutex mutex;
    static std::set<fs::path> done;
    {
        std::lock_guard lock(mutex);
        if (!done.insert(folder).second)
            return;
    }
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && isStaleTemporary(it->path()))
            fs::remove(it->path(), typeError);
    }
}

}  // namespace tarvelon::platform
