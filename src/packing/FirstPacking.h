#pragma once

#include "packing/Wait.h"
#include "platform/BatchFile.h"
#include "project/MapProject.h"

#include <functional>
#include <optional>
#include <string>

namespace tarvelon::packing {

// The first packing: packs the addon folder with "pack.bat" into the program folder,
// and the batch copies the archive to the place the user chose. Start it by
// constructing it, then poll it (through TimedWait) until it is done; then the caller
// enables the import group and calls writePathmapState.
class FirstPacking final : public ArchiveWait {
public:
    // chosenPath is what the save dialog returned (no extension added). Refuses values
    // that cannot stand in a batch line before anything changes (StepError). Then sets
    // addonArchivePath, reports 20, writes programFolder + "pack.bat" (StepError when it
    // cannot; nothing is started then), reports 50, starts it and reports 66.
    FirstPacking(project::MapProject& project, const std::string& chosenPath,
                 const std::function<void(int)>& progress = {});

    // Waiting (78 once a new archive lies in the program folder) until the batch has
    // ended; then Done (100) when it ended well and the archive was written anew in
    // both places, else Failed. Archives of an earlier run never count.
    WaitStatus poll() override;
    std::string awaited() const override;

    // programFolder + name + ".rfa" and addonArchivePath + ".rfa".
    const std::string& packedArchive() const { return m_packed; }
    const std::string& copiedArchive() const { return m_copied; }

private:
    std::string m_batchFile;
    std::string m_packed;
    std::string m_copied;
    std::optional<long long> m_packedBefore;
    std::optional<long long> m_copiedBefore;
    platform::BatchProcess m_batch;
};

// programFolder + "temp\pathf.tvl" with its four lines: mapFolder, gamePath,
// addonArchivePath, mapName. StepError when it cannot be written.
void writePathmapState(const project::MapProject& project);

}  // namespace tarvelon::packing
