/*
 * Opens, sizes and seeks C streams with 64-bit offsets, picking the Windows or POSIX call at
 * compile time.
 */
#include "platform/FileStreams.h"

#include <string>

#include <sys/stat.h>
#include <sys/types.h>

namespace tarvelon::platform {

std::FILE* openFile(const std::filesystem::path& path, const char* mode)
{
#ifdef _WIN32
    // Widened byte by byte, so only ASCII mode letters such as "rb" convert correctly.
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(path.c_str(), wideMode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

std::optional<std::uint64_t> openedFileSize(std::FILE* file)
{
#ifdef _WIN32
    struct _stat64 status;
    // A pipe, device or folder yields no size, as does a failed query.
    if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG)
        return std::nullopt;
#else
    struct stat status;
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
#endif
    return std::uint64_t(status.st_size);
}

bool seekFile(std::FILE* file, std::uint64_t offset)
{
#ifdef _WIN32
    return _fseeki64(file, static_cast<long long>(offset), SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

}  // namespace tarvelon::platform
