#include "packing/FinalPacking.h"

#include "lines/StepError.h"
#include "packing/FirstPacking.h"
#include "platform/Files.h"
#include "project/ProgramLayout.h"

namespace tarvelon::packing {

namespace {

// Refused before the base takes the archive's place from it.
const std::string& knownArchivePath(const project::MapProject& project)
{
    if (project.addonArchivePath.empty())
        throw StepError("No addon archive is known yet. Pack the addon for the first time, or copy the pathmaps "
                        "into it, which reads the archive's place from \""
                        + project.programFolder + project::layout::pathmapStateFile + "\".");
    // A state file from before this check may name a place inside the addon folder.
    checkArchiveOutsideAddon(project, project.addonArchivePath);
    return project.addonArchivePath;
}

}  // namespace

FinalPacking::FinalPacking(const project::MapProject& project)
    : PackBatchWait(project.programFolder, knownArchivePath(project))
{
    if (!platform::fileExists(batchFile()))
        throw StepError("Cannot open file \"" + batchFile() + "\". The first packing writes it.");
    start(project.programFolder);
    if (!batch().started())
        throw StepError(notStartedMessage(batchFile()));
}

WaitStatus FinalPacking::ended()
{
    if (auto failure = packedFailure())
        return *failure;
    // The batch's own copy line has run; copying again makes sure of the destination.
    if (auto failure = placeCopiedDurably())
        return *failure;
    return WaitStatus::done();
}

std::string FinalPacking::awaited() const
{
    return "the new archive \"" + copiedArchive() + "\"";
}

}  // namespace tarvelon::packing
