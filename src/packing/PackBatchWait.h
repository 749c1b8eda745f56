#pragma once

#include "packing/Wait.h"
#include "platform/BatchFile.h"

#include <optional>
#include <string>

namespace tarvelon::packing {

// What both packings wait for: "pack.bat" in the program folder packs the addon into
// programFolder + name + ".rfa", then copies that archive to archivePath + ".rfa".
// Archives of an earlier run may lie in both places, so only files written since
// start() count.
class PackBatchWait : public ArchiveWait {
public:
    platform::BatchProcess& batch() override { return m_batch; }

    // programFolder + name + ".rfa" and archivePath + ".rfa".
    const std::string& packedArchive() const { return m_packed; }
    const std::string& copiedArchive() const { return m_copied; }

protected:
    // archivePath as chosen, without the extension.
    PackBatchWait(const std::string& programFolder, const std::string& archivePath);

    // Marks both archives' times, then starts "pack.bat" (check started() after).
    void start(const std::string& programFolder);
    // Once the batch has ended: Failed when it never started, ended with a failure or
    // wrote no new packed archive; nothing when the packed archive is new.
    std::optional<WaitStatus> packedFailure();
    bool packedWritten() const { return writtenSince(m_packed, m_packedBefore); }
    bool copiedWritten() const { return writtenSince(m_copied, m_copiedBefore); }
    std::string packedAwaited() const { return "a new archive \"" + m_packed + "\""; }
    // Once the batch has ended: the packed archive replaces the one at the user's place
    // durably (the batch's copy line may have been a command interpreter's, which
    // forces nothing to the disk). Failed when that fails.
    std::optional<WaitStatus> placeCopiedDurably() const;
    const std::string& batchFile() const { return m_batchFile; }

private:
    std::string m_batchFile;
    std::string m_packed;
    std::string m_copied;
    std::optional<long long> m_packedBefore;
    std::optional<long long> m_copiedBefore;
    platform::BatchProcess m_batch;
};

}  // namespace tarvelon::packing
