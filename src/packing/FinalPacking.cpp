#include "packing/FinalPacking.h"

#include "lines/StepError.h"
#include "lines/Text.h"
#include "packing/FirstPacking.h"
#include "platform/Files.h"
#include "project/ProgramLayout.h"

namespace tarvelon::packing {

FinalPacking::FinalPacking(const project::MapProject& project)
{
    if (project.addonArchivePath.empty())
        throw StepError("No addon archive is known yet. Pack the addon for the first time, or copy the pathmaps "
                        "into it, which reads the archive's place from \""
                        + project.programFolder + project::layout::pathmapStateFile + "\".");
    // A state file from before this check may name a place inside the addon folder.
    checkArchiveOutsideAddon(project, project.addonArchivePath);
    m_batchFile = project.programFolder + project::layout::packBatch;
    if (!platform::fileExists(m_batchFile))
        throw StepError("Cannot open file \"" + m_batchFile + "\". The first packing writes it.");
    m_packed = project.programFolder + lines::fileName(project.addonArchivePath) + ".rfa";
    m_copied = project.addonArchivePath + ".rfa";
    // A file's time only moves on when it is written again, so a time past these marks
    // a file written since the start, whatever the clock's resolution.
    m_packedBefore = fileTimeBefore(m_packed);
    m_copiedBefore = fileTimeBefore(m_copied);
    m_batch = platform::startExistingBatchFile(project.programFolder, project::layout::packBatch);
    if (!m_batch.started())
        throw StepError(notStartedMessage(m_batchFile));
}

WaitStatus FinalPacking::ended()
{
    try {
        platform::checkBatchEnded(m_batch, m_batchFile);
    } catch (const StepError& e) {
        return WaitStatus::failed(e.what());
    }
    if (!writtenSince(m_packed, m_packedBefore))
        return WaitStatus::failed(endedWithoutMessage(m_batchFile, "a new archive \"" + m_packed + "\""));
    // The batch's own copy line has run; copying again makes sure of the destination.
    platform::copyFile(m_packed, m_copied);
    if (!writtenSince(m_copied, m_copiedBefore))
        return WaitStatus::failed("The new archive \"" + m_packed + "\" could not be copied to \"" + m_copied + "\".");
    return WaitStatus::done();
}

std::string FinalPacking::awaited() const
{
    return "the new archive \"" + m_copied + "\"";
}

}  // namespace tarvelon::packing
