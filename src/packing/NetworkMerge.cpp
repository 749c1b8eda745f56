#include "packing/NetworkMerge.h"

#include "generate/WiringScripts.h"
#include "lines/StepError.h"
#include "lines/Text.h"
#include "packing/BatchLines.h"
#include "platform/Files.h"
#include "project/ProgramLayout.h"

namespace tarvelon::packing {

namespace {

void checkChosen(const project::MapProject& project)
{
    if (project.mergeMapArchive.empty())
        throw StepError("Choose the map archive first.");
    if (project.mergeAddonArchive.empty())
        throw StepError("Choose the addon archive first.");
}

// The batches put their copies of the archives, and the joined archive, into the network
// folder under the archives' names, and delete them there: a different file of such a
// name would be overwritten and then deleted.
void checkNoOtherFile(const std::string& folder, const std::string& archive, const std::string& name)
{
    const std::string copy = folder + name + ".rfa";
    if (platform::fileExists(copy) && !platform::sameFile(archive, copy))
        throw StepError("A file named \"" + name + ".rfa\" already lies in the folder \"" + folder
                        + "\"; the batch would overwrite and then delete it. Move it away or pick that one.");
}

void handleAddon(const project::MapProject& project, AddonHandling handling)
{
    if (handling == AddonHandling::LetItBe)
        return;
    const std::string& addon = project.mergeAddonArchive;
    const std::string folder = mergeLevelFolder(project);
    if (!platform::folderExists(folder))
        throw StepError("The unpacked map and addon are missing (\"" + folder
                        + "\"): use \"Unpack\" and let it end "
                          "first. The addon archive \""
                        + addon + "\" stays where it is.");
    if (handling == AddonHandling::Backup) {
        const std::string& backup = project.addonBackupPath;
        if (backup.empty())
            throw StepError("No place for the backup has been chosen (\"Path\"). The addon archive \"" + addon
                            + "\" stays where it is.");
        if (platform::sameFile(addon, backup))
            throw StepError("The backup \"" + backup + "\" would be the addon archive itself. The addon archive \""
                            + addon + "\" stays where it is.");
        if (!platform::copyFile(addon, backup))
            throw StepError("Cannot copy the addon archive \"" + addon + "\" to \"" + backup
                            + "\". The addon archive stays where it is.");
    }
    platform::deleteFile(addon);
}

}  // namespace

std::string networkFolder(const project::MapProject& project)
{
    return project.programFolder + project::layout::networkFolder;
}

std::string mergeLevelFolder(const project::MapProject& project)
{
    return networkFolder(project) + project::layout::levelsFolder + project.mergeMapName + "\\";
}

void chooseMergeMapArchive(project::MapProject& project, const std::string& picked)
{
    platform::checkBatchValue(picked);
    project.mergeMapName = lines::withoutLastFour(lines::fileName(picked));
    project.mergeMapArchive = picked;
}

void chooseMergeAddonArchive(project::MapProject& project, const std::string& picked)
{
    platform::checkBatchValue(picked);
    project.mergeAddonName = lines::withoutLastFour(lines::fileName(picked));
    project.mergeAddonArchive = picked;
}

platform::BatchProcess unpackForMerge(const project::MapProject& project)
{
    checkChosen(project);
    const std::string folder = networkFolder(project);
    checkNoOtherFile(folder, project.mergeMapArchive, project.mergeMapName);
    checkNoOtherFile(folder, project.mergeAddonArchive, project.mergeAddonName);
    return platform::startBatchFile(folder, project::layout::unpackBatch,
                                    mergeUnpackLines(folder, project.mergeMapArchive, project.mergeMapName,
                                                     project.mergeAddonArchive, project.mergeAddonName),
                                    true);
}

void checkUnpackEnded(platform::BatchProcess& unpack)
{
    if (unpack.running())
        throw StepError("The unpacking in \"" + std::string(project::layout::networkFolder)
                        + "unpack.bat\" is still running. Let it end, then connect map and addon.");
}

platform::BatchProcess connectMapAndAddon(const project::MapProject& project, const MergeOptions& options)
{
    checkChosen(project);
    const std::string folder = networkFolder(project);
    checkNoOtherFile(folder, project.mergeMapArchive, project.mergeMapName);
    const lines::LineList batch = mergePackLines(folder, project.mergeMapName, project.mergeMapArchive);
    if (options.fixOldAddon) {
        const std::string level = mergeLevelFolder(project);
        platform::writeLines(level + "Coop.con", generate::coopScript(false));
        platform::writeLines(level + "Gametypes\\Coop.con", generate::coopScript(true));
    }
    handleAddon(project, options.handling);
    return platform::startBatchFile(folder, project::layout::packBatch, batch, true);
}

}  // namespace tarvelon::packing
