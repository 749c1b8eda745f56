#include "platform/CopyRange.h"

#include <algorithm>

#if defined(__linux__)
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace tarvelon::platform {

#if defined(__linux__)

std::uint64_t copyFileRange(std::FILE* from, std::uint64_t offset, std::FILE* to, std::uint64_t size)
{
    if (size == 0 || std::fflush(to) != 0)
        return 0;
    const int in = fileno(from);
    const int out = fileno(to);
    const off_t start = lseek(out, 0, SEEK_CUR);
    if (start < 0)
        return 0;
    // Allocated in one piece: ext4 otherwise reserves the written blocks one by one,
    // which costs about a tenth of a copy between cached files. Where the system cannot,
    // the copy goes on without.
    if (size <= std::uint64_t(std::numeric_limits<off_t>::max() - start))
        fallocate(out, 0, start, static_cast<off_t>(size));
    auto next = static_cast<off_t>(offset);
    std::uint64_t done = 0;
    while (done < size) {
        const std::uint64_t chunk = std::min<std::uint64_t>(size - done, std::uint64_t(1) << 30);
        const ssize_t copied = copy_file_range(in, &next, out, nullptr, chunk, 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied <= 0)
            break;
        done += std::uint64_t(copied);
    }
    // The stream learns the new position of its descriptor.
    fseeko(to, start + static_cast<off_t>(done), SEEK_SET);
    return done;
}

#else

std::uint64_t copyFileRange(std::FILE*, std::uint64_t, std::FILE*, std::uint64_t)
{
    return 0;
}

#endif

}  // namespace tarvelon::platform
