/*
 * Writes a file whole by way of a temporary path in the target's own folder. commit() optionally
 * forces that file to disk, renames it over the target, then optionally forces the folder too.
 * m_temporary marks what is still owned: commit clears it on success and on failure, so the
 * destructor deletes only an uncommitted file. Each successful sync is reported, under one mutex,
 * to the observer set through testing::observeSyncs.
 */
#include "platform/PendingFile.h"

#include "platform/TempFiles.h"

#include <mutex>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace tarvelon::platform {

namespace {

std::mutex g_observerMutex;
std::function<void(const fs::path&, bool)> g_observer;

bool forceToDisk(const fs::path& path, bool folder)
{
#ifdef _WIN32
    // Windows cannot flush a folder; its renames are journaled by NTFS.
    if (folder)
        return true;
    // Opened for writing because FlushFileBuffers needs write access to the handle; OPEN_EXISTING
    // fails rather than create a missing file.
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = FlushFileBuffers(handle) != 0;
    CloseHandle(handle);
    return ok;
#else
    const int fd = open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_WRONLY) | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
#endif
}

// Forces a written file, or a folder's list of names, out to the disk.
bool syncToDisk(const fs::path& path, bool folder)
{
    if (!forceToDisk(path, folder))
        return false;
    // The observer runs under the mutex, so observeSyncs cannot replace it in the middle of a
    // call.
    const std::lock_guard lock(g_observerMutex);
    if (g_observer)
        g_observer(path, folder);
    return true;
}

}  // namespace

namespace testing {
void observeSyncs(std::function<void(const fs::path& path, bool folder)> observer)
{
    const std::lock_guard lock(g_observerMutex);
    g_observer = std::move(observer);
}
}  // namespace testing

PendingFile::PendingFile(fs::path target) : m_target(std::move(target))
{
    // Short, whatever the target's name.
    removeStaleTemporaries(m_target.parent_path());
    m_temporary = m_target.parent_path() / temporaryName();
}

PendingFile::~PendingFile()
{
    std::error_code ec;
    if (!m_temporary.empty())
        fs::remove(m_temporary, ec);
}

bool PendingFile::commit(bool durable)
{
    std::error_code ec;
    // A non-durable commit skips the sync, and a failed sync skips the rename, so the target keeps
    // its old contents.
    bool ok = !durable || syncToDisk(m_temporary, false);
    if (ok)
        fs::rename(m_temporary, m_target, ec);
    if (!ok || ec) {
        fs::remove(m_temporary, ec);
        m_temporary.clear();
        return false;
    }
    m_temporary.clear();
    if (durable) {
        const fs::path parent = m_target.parent_path();
        // An empty parent means the target was a bare relative name, so the current folder is the
        // one whose list of names changed.
        return syncToDisk(parent.empty() ? fs::path(".") : parent, true);
    }
    return true;
}

}  // namespace tarvelon::platform
