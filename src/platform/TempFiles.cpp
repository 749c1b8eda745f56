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
#include <process.h>
#else
#include <cerrno>
#include <csignal>
#include <unistd.h>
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

// Whether the process may still run; only a process that certainly ended says no.
bool mayRun(long long pid)
{
#ifdef _WIN32
    (void)pid;
    return true;
#else
    return !(kill(pid_t(pid), 0) != 0 && errno == ESRCH);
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
    if (!mayRun(pid))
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
