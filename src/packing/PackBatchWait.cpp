#include "packing/PackBatchWait.h"

#include "lines/StepError.h"
#include "lines/Text.h"
#include "platform/Files.h"
#include "project/ProgramLayout.h"

namespace tarvelon::packing {

PackBatchWait::PackBatchWait(const std::string& programFolder, const std::string& archivePath)
    : m_batchFile(programFolder + project::layout::packBatch),
      m_packed(programFolder + lines::fileName(archivePath) + ".rfa"), m_copied(archivePath + ".rfa")
{}

void PackBatchWait::start(const std::string& programFolder)
{
    // A file's time only moves on when it is written again, so a time past these marks
    // a file written since the start, whatever the clock's resolution.
    m_packedBefore = fileTimeBefore(m_packed);
    m_copiedBefore = fileTimeBefore(m_copied);
    m_batch = platform::startExistingBatchFile(programFolder, project::layout::packBatch);
}

std::optional<WaitStatus> PackBatchWait::packedFailure()
{
    if (!m_batch.started())
        return WaitStatus::failed(notStartedMessage(m_batchFile));
    try {
        platform::checkBatchEnded(m_batch, m_batchFile);
    } catch (const StepError& e) {
        return WaitStatus::failed(e.what());
    }
    if (!packedWritten())
        return WaitStatus::failed(endedWithoutMessage(m_batchFile, packedAwaited()));
    return std::nullopt;
}

std::optional<WaitStatus> PackBatchWait::placeCopiedDurably() const
{
    if (platform::copyFileDurably(m_packed, m_copied) && copiedWritten())
        return std::nullopt;
    return WaitStatus::failed("The new archive \"" + m_packed + "\" could not be copied to \"" + m_copied + "\".");
}

}  // namespace tarvelon::packing
