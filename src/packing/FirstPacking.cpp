/*
 * Runs the first packing and keeps track of where the addon archive goes: the constructor writes
 * and starts "pack.bat", ended judges the result once the batch has ended, and the free functions
 * check, offer and record the archive's place. The state file holds the archive path as its third
 * line, which archiveDialogFolder reads back.
 */
#include "packing/FirstPacking.h"

#include "lines/StepError.h"
#include "lines/Text.h"
#include "platform/Files.h"
#include "project/BatchLines.h"
#include "project/ProgramLayout.h"

namespace tarvelon::packing {

namespace {

void report(const std::function<void(int)>& progress, int value)
{
    if (progress)
        progress(value);
}

}  // namespace

FirstPacking::FirstPacking(project::MapProject& project, const std::string& chosenPath,
                           const std::function<void(int)>& progress)
    : PackBatchWait(project.programFolder, chosenPath), m_progress(progress)
{
    // The lines are built before anything else, so a value that cannot stand in a batch line
    // throws while the project is still unchanged.
    const lines::LineList batch = project::firstPackLines(project.programFolder, project.mapName, chosenPath);
    checkArchiveOutsideAddon(project, chosenPath);
    // Set only after both checks have passed; a failed write or start after this point leaves the
    // new path in the project.
    project.addonArchivePath = chosenPath;
    report(progress, 20);
    platform::writeBytes(batchFile(), batch.toBytesWithoutFinalBreak());
    report(progress, 50);
    start(project.programFolder);
    report(progress, 66);
}

WaitStatus FirstPacking::ended()
{
    if (auto failure = packedFailure())
        return *failure;
    report(m_progress, 78);
    // A failed pack has already returned; a batch that ended without writing the copy fails with a
    // message naming what was awaited.
    if (!copiedWritten())
        return WaitStatus::failed(endedWithoutMessage(batchFile(), awaited()));
    if (auto failure = placeCopiedDurably())
        return *failure;
    return WaitStatus::done(100);
}

std::string FirstPacking::awaited() const
{
    if (packedWritten())
        return "a new archive \"" + copiedArchive() + "\"";
    return packedAwaited();
}

void checkArchiveOutsideAddon(const project::MapProject& project, const std::string& archivePath)
{
    const std::string addon = project::layout::addonFolder(project.programFolder, project.mapName);
    // The check uses the path with ".rfa" added, which is the file the batch writes.
    const std::string archive = archivePath + ".rfa";
    if (platform::isInsideFolder(archive, addon))
        throw StepError("The addon archive \"" + archive + "\" would lie inside the addon folder \"" + addon
                        + "\", which is packed into it: every later packing would pack the old archive into the "
                          "new one. Choose a place outside that folder.");
}

std::string archiveDialogFolder(const project::MapProject& project)
{
    std::string last = project.addonArchivePath;
    if (last.empty()) {
        try {
            // This is the third line of the state file, the archive path that writePathmapState
            // records; at gives empty text when the file is shorter.
            last = platform::readLines(project.programFolder + project::layout::pathmapStateFile).at(2);
        } catch (const StepError&) {
            // No earlier packing recorded: no folder to offer.
        }
    }
    if (last.empty())
        return {};
    const std::string folder = lines::folderPart(last);
    if (folder.empty() || !platform::folderExists(folder)
        || platform::isInsideFolder(folder, project::layout::addonFolder(project.programFolder, project.mapName)))
        return {};
    return folder;
}

void writePathmapState(const project::MapProject& project)
{
    platform::writeLines(project.programFolder + project::layout::pathmapStateFile,
                         {project.addonFolder, project.gamePath, project.addonArchivePath, project.mapName});
}

}  // namespace tarvelon::packing
