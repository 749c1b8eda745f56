#pragma once

#include <filesystem>
#include <functional>

namespace tarvelon::platform {

// A file written whole: it is made under a temporary name beside its target
// (temporaryName; what a killed run left in that folder is removed first) and renamed
// over the target only by commit(), so that a failed or abandoned write leaves the
// target as it was and no temporary file behind. The writer opens its own stream on
// temporary() and closes it before commit().
class PendingFile {
public:
    explicit PendingFile(std::filesystem::path target);
    ~PendingFile();  // removes the temporary file unless it was committed
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::filesystem::path& target() const { return m_target; }
    const std::filesystem::path& temporary() const { return m_temporary; }

    // Renames the temporary file over the target. Durable: the file is forced to the
    // disk before the rename and the folder after it, so that a crash or power loss
    // leaves either the old file or the whole new one. False when that fails; the
    // temporary file is gone then too.
    bool commit(bool durable = false);

private:
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
};

namespace testing {
// Hears of every file and folder a durable commit has forced to the disk, in order,
// while set (an empty function ends it). Tests only.
void observeSyncs(std::function<void(const std::filesystem::path& path, bool folder)> observer);
}  // namespace testing

}  // namespace tarvelon::platform
