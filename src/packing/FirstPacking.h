#pragma once

#include "packing/PackBatchWait.h"
#include "project/MapProject.h"

#include <functional>
#include <string>

namespace tarvelon::packing {

// The first packing: packs the addon folder with "pack.bat" into the program folder,
// and the batch copies the archive to the place the user chose. Start it by
// constructing it, then wait for it (through TimedWait) until it is done; then the caller
// enables the import group and calls writePathmapState.
class FirstPacking final : public PackBatchWait {
public:
    // chosenPath is what the save dialog returned (no extension added). Refuses values
    // that cannot stand in a batch line, and an archive inside the addon folder
    // (checkArchiveOutsideAddon), before anything changes (StepError). Then sets
    // addonArchivePath, reports 20, writes programFolder + "pack.bat" (StepError when it
    // cannot; nothing is started then), reports 50, starts it and reports 66.
    FirstPacking(project::MapProject& project, const std::string& chosenPath,
                 const std::function<void(int)>& progress = {});

    // Once the batch has ended: Done (100) when it ended well and the archive was
    // written anew in both places (78 is reported on the way once the program folder
    // holds it), else Failed. Archives of an earlier run never count.
    WaitStatus ended() override;
    std::string awaited() const override;

    // Whether its "pack.bat" still runs, also after the wait was given up.
    bool batchRunning() { return batch().running(); }

private:
    std::function<void(int)> m_progress;
};

// Refuses (StepError, naming both) an addon archive, archivePath + ".rfa", that would lie
// inside the addon folder that "pack.bat" packs: every later packing would pack the
// old archive into the new one.
void checkArchiveOutsideAddon(const project::MapProject& project, const std::string& archivePath);

// Where the save dialog for the addon archive opens: the folder of the last addon
// archive, this run's or else the one the pathmap state file records, if it exists and
// lies outside the addon folder; empty when there is none.
std::string archiveDialogFolder(const project::MapProject& project);

// programFolder + "temp\pathf.tvl" with its four lines: addonFolder, gamePath,
// addonArchivePath, mapName. StepError when it cannot be written.
void writePathmapState(const project::MapProject& project);

}  // namespace tarvelon::packing
