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
    : m_progress(progress)
{
    const lines::LineList batch = project::firstPackLines(project.programFolder, project.mapName, chosenPath);
    checkArchiveOutsideAddon(project, chosenPath);
    project.addonArchivePath = chosenPath;
    const std::string name = lines::fileName(chosenPath);
    m_batchFile = project.programFolder + project::layout::packBatch;
    m_packed = project.programFolder + name + ".rfa";
    m_copied = chosenPath + ".rfa";
    report(progress, 20);
    platform::writeBytes(m_batchFile, batch.toBytesWithoutFinalBreak());
    report(progress, 50);
    // Archives of an earlier run may lie in both places: only files written since the
    // start count (a file's time moves on only when it is written again).
    m_packedBefore = fileTimeBefore(m_packed);
    m_copiedBefore = fileTimeBefore(m_copied);
    m_batch = platform::startExistingBatchFile(project.programFolder, project::layout::packBatch);
    report(progress, 66);
}

WaitStatus FirstPacking::ended()
{
    if (!m_batch.started())
        return WaitStatus::failed(notStartedMessage(m_batchFile));
    try {
        platform::checkBatchEnded(m_batch, m_batchFile);
    } catch (const StepError& e) {
        return WaitStatus::failed(e.what());
    }
    if (!writtenSince(m_packed, m_packedBefore))
        return WaitStatus::failed(endedWithoutMessage(m_batchFile, awaited()));
    report(m_progress, 78);
    if (!writtenSince(m_copied, m_copiedBefore))
        return WaitStatus::failed(endedWithoutMessage(m_batchFile, awaited()));
    return WaitStatus::done(100);
}

std::string FirstPacking::awaited() const
{
    if (writtenSince(m_packed, m_packedBefore))
        return "a new archive \"" + m_copied + "\"";
    return "a new archive \"" + m_packed + "\"";
}

void checkArchiveOutsideAddon(const project::MapProject& project, const std::string& archivePath)
{
    const std::string addon = project::layout::addonFolder(project.programFolder, project.mapName);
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
                         {project.mapFolder, project.gamePath, project.addonArchivePath, project.mapName});
}

}  // namespace tarvelon::packing
