/*
 * Finds the running program's folder and derives install and per-user data folders from it, each
 * result ending in a separator. On POSIX it also checks folder ownership against the effective
 * user and creates missing folders open to the owner alone. On Windows those checks always pass
 * and the user data folder is empty.
 */
#include "platform/ProgramFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// The place of the archive tools and the batch runner relative to the program's folder,
// set by the install layout (cmake/Layout.cmake).
#ifndef TARVELON_TOOL_FOLDER
#define TARVELON_TOOL_FOLDER ""
#endif

namespace fs = std::filesystem;

namespace tarvelon::platform {

namespace {

std::string withSeparator(std::string folder)
{
    // An empty folder becomes the separator alone; one ending in / or the native separator is
    // kept, and /opt/t becomes /opt/t/.
    if (folder.empty() || (folder.back() != '/' && folder.back() != char(fs::path::preferred_separator)))
        folder += char(fs::path::preferred_separator);
    return folder;
}

#ifndef _WIN32
std::string absoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    // Only values beginning with / count; a relative or unset variable gives an empty string.
    return value && value[0] == '/' ? std::string(value) : std::string();
}
#endif

}  // namespace

std::string executableFolder()
{
#ifdef _WIN32
    char buffer[MAX_PATH * 4];
    const DWORD size = GetModuleFileNameA(nullptr, buffer, DWORD(sizeof buffer));
    std::string path(buffer, size);
    // Cuts after the last slash or backslash, keeping it; a name without either gives an empty
    // string, as npos + 1 is 0.
    return path.substr(0, path.find_last_of("\\/") + 1);
#else
    std::error_code ec;
    const auto exe = fs::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the current folder is used.
    if (ec)
        return "./";
    return withSeparator(exe.parent_path().string());
#endif
}

std::string installFolder(std::string_view relative)
{
    // With /usr/bin/ as the program's folder and ../libexec/tarvelon/, joining and normalizing
    // gives /usr/libexec/tarvelon/.
    if (relative.empty())
        return executableFolder();
    // The program's folder comes resolved, so ".." may be taken away by spelling alone.
    return withSeparator((fs::path(executableFolder()) / relative).lexically_normal().string());
}

std::string toolFolder()
{
    return installFolder(TARVELON_TOOL_FOLDER);
}

#ifdef _WIN32

std::string userDataFolder()
{
    return {};
}

bool ownsWritableFolder(const std::string&)
{
    return true;
}

bool makePrivateFolder(const std::string& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec);
}

bool ownedByAnotherUser(const std::string&)
{
    return false;
}

#else

std::string userDataFolder()
{
    if (const std::string data = absoluteVariable("XDG_DATA_HOME"); !data.empty())
        return withSeparator(data) + "tarvelon/";
    // Not the password database: tarvelon-cli is linked statically, where its lookup
    // would need the shared libraries of the very glibc it was linked with.
    const std::string home = absoluteVariable("HOME");
    return home.empty() ? std::string() : withSeparator(home) + ".local/share/tarvelon/";
}

bool ownsWritableFolder(const std::string& folder)
{
    struct stat info {};
    // Ownership is compared with the effective uid, and AT_EACCESS makes the write-and-enter check
    // use the effective ids too.
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid()
        && faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool makePrivateFolder(const std::string& folder)
{
    fs::path path = fs::path(folder).lexically_normal();
    // A trailing separator leaves an empty file name, so .../tarvelon/ is turned into .../tarvelon
    // itself.
    if (!path.has_filename())
        path = path.parent_path();
    std::vector<fs::path> missing;
    std::error_code ec;
    // Walks up, collecting each missing ancestor until one exists, and stops at the root, whose
    // parent is itself.
    for (fs::path at = path; !at.empty() && !fs::exists(at, ec); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path())
            break;
    }
    // Created top down with mode 0700, narrowed further by the umask; EEXIST is accepted for a
    // folder made meanwhile. Folders that already existed keep their permissions.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (mkdir(it->c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    return fs::is_directory(folder, ec);
}

bool ownedByAnotherUser(const std::string& folder)
{
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && info.st_uid != geteuid();
}

#endif

}  // namespace tarvelon::platform
