#include "platform/ProgramFolder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <filesystem>
#include <system_error>
#endif

namespace tarvelon::platform {

std::string executableFolder()
{
#ifdef _WIN32
    char buffer[MAX_PATH * 4];
    const DWORD size = GetModuleFileNameA(nullptr, buffer, DWORD(sizeof buffer));
    std::string path(buffer, size);
    return path.substr(0, path.find_last_of("\\/") + 1);
#else
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return "./";
    std::string folder = exe.parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
#endif
}

}  // namespace tarvelon::platform
