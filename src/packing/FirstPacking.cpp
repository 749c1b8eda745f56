#include "packing/FirstPacking.h"

#include "lines/Text.h"
#include "packing/BatchLines.h"
#include "platform/Files.h"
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
{
    const lines::LineList batch = firstPackLines(project.programFolder, project.mapName, chosenPath);
    project.addonArchivePath = chosenPath;
    const std::string name = lines::fileName(chosenPath);
    m_batchFile = project.programFolder + project::layout::packBatch;
    m_packed = project.programFolder + name + ".rfa";
    m_copied = chosenPath + ".rfa";
    report(progress, 20);
    platform::writeBytes(m_batchFile, batch.toBytesWithoutFinalBreak());
    report(progress, 50);
    m_batch = platform::startExistingBatchFile(project.programFolder, project::layout::packBatch);
    report(progress, 66);
}

WaitStatus FirstPacking::poll()
{
    // Whether it had ended before the files are tested: what it produced is there by then.
    const bool ended = !m_batch.running();
    if (platform::fileExists(m_packed)) {
        if (platform::fileExists(m_copied))
            return WaitStatus::done(100);
        if (!ended)
            return WaitStatus::waiting(78);
    }
    if (!ended)
        return WaitStatus::waiting();
    if (!m_batch.started())
        return WaitStatus::failed(notStartedMessage(m_batchFile));
    return WaitStatus::failed(endedWithoutMessage(m_batchFile, awaited()));
}

std::string FirstPacking::awaited() const
{
    if (platform::fileExists(m_packed))
        return "the archive \"" + m_copied + "\"";
    return "the archive \"" + m_packed + "\"";
}

void writePathmapState(const project::MapProject& project)
{
    platform::writeLines(project.programFolder + project::layout::pathmapStateFile,
                         {project.mapFolder, project.gamePath, project.addonArchivePath, project.mapName});
}

}  // namespace tarvelon::packing
