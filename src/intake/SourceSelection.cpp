#include "intake/SourceSelection.h"

#include "lines/StepError.h"
#include "lines/Text.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "project/BatchLines.h"
#include "project/ProgramLayout.h"
#include "rfa/ArchiveReader.h"
#include "rfa/EntryName.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <system_error>

namespace tarvelon::intake {

namespace {

// A value for a batch line, refused with what the user can do about it.
void checkForBatch(std::string_view value, const char* remedy)
{
    try {
        platform::checkBatchValue(value);
    } catch (const StepError& e) {
        throw StepError(std::string(e.what()) + " " + remedy);
    }
}

// An entry's name as the program spells paths.
std::string programPathOf(std::string name)
{
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

}  // namespace

std::string levelNameOf(std::string_view folder)
{
    if (folder.empty())
        return {};
    const std::string_view scanned = folder.substr(0, folder.size() - 1);
    const std::size_t pos = scanned.find_last_of("\\/");
    if (pos == std::string_view::npos)
        return {};
    return std::string(scanned.substr(pos + 1));
}

std::string chooseUnpackedMap(project::MapProject& project, const std::string& pickedInitCon)
{
    const std::string folder = lines::folderPart(pickedInitCon);
    const std::string levelName = levelNameOf(folder);
    checkForBatch(levelName, "Rename the level folder.");
    project.levelFolder = folder;
    project.archiveBaseName.clear();
    project.mapName = levelName;
    return folder;
}

void checkArchiveName(const std::string& pickedArchive)
{
    checkForBatch(lines::fileName(pickedArchive), "Rename the archive.");
    // The copy line names its folder too; as the network merge does, the whole path.
    checkForBatch(pickedArchive, "Move the archive to a folder whose path has none of these characters.");
}

namespace {

// The entries of a map archive, refused unless each lies in its own level folder.
std::vector<rfa::Entry> checkedEntries(const std::string& archivePath, const std::string& levelName)
{
    const rfa::ArchiveReader reader(platform::hostPath(archivePath));
    const std::string level = "bf1942/levels/" + levelName + "/";
    for (const rfa::Entry& entry : reader.entries()) {
        const auto refuse = [&](const std::string& why) {
            throw StepError("The archive \"" + archivePath + "\" is refused: its entry \""
                            + rfa::printableName(entry.name) + "\" " + why
                            + ". A map archive holds its own level folder and nothing else.");
        };
        std::string name = entry.name;
        std::replace(name.begin(), name.end(), '\\', '/');
        if (name.size() <= level.size() || !lines::equalsIgnoringCase(name.substr(0, level.size()), level))
            refuse("lies outside the level folder \"" + level + "\"");
        if (const rfa::CheckedName checked = rfa::checkEntryName(entry.name); !checked.problem.empty())
            refuse("cannot be unpacked safely (" + checked.problem + ")");
    }
    return reader.entries();
}

}  // namespace

void checkMapArchive(const std::string& archivePath, const std::string& levelName)
{
    checkedEntries(archivePath, levelName);
}

CheckedArchive checkArchive(const std::string& pickedArchive)
{
    checkArchiveName(pickedArchive);
    return {pickedArchive, checkedEntries(pickedArchive, lines::withoutLastFour(lines::fileName(pickedArchive)))};
}

platform::BatchProcess chooseArchive(project::MapProject& project, const std::string& pickedArchive)
{
    return chooseArchive(project, checkArchive(pickedArchive));
}

platform::BatchProcess chooseArchive(project::MapProject& project, const CheckedArchive& picked)
{
    const std::string& pickedArchive = picked.path;
    const std::string name = lines::fileName(pickedArchive);
    // The batch copies over programFolder + name and deletes it afterwards: a different
    // file of that name that the user keeps there would be lost.
    // A copy of the same bytes, as a killed unpacking leaves it, loses nothing.
    if (!platform::sameFolder(lines::folderPart(pickedArchive), project.programFolder)
        && platform::fileExists(project.programFolder + name)
        && !platform::sameContents(pickedArchive, project.programFolder + name))
        throw StepError("A file named \"" + name + "\" already lies in the program folder \"" + project.programFolder
                        + "\"; unpacking would overwrite and then delete it. Move it away or pick that one.");
    project.mapName = name;
    platform::BatchProcess batch
        = platform::startBatchFile(project.programFolder, project::layout::unpackBatch,
                                   project::unpackBatchLines(project.programFolder, pickedArchive), true);
    project.archiveBaseName = lines::withoutLastFour(name);
    project.levelFolder = project.programFolder + project::layout::levelsFolder + project.archiveBaseName + "\\";
    return batch;
}

void checkUnpacking(const project::MapProject& project, const std::string& pickedArchive)
{
    const rfa::ArchiveReader reader(platform::hostPath(pickedArchive));
    checkUnpacking(project, CheckedArchive{pickedArchive, reader.entries()});
}

void checkUnpacking(const project::MapProject& project, const CheckedArchive& picked)
{
    const std::string& pickedArchive = picked.path;
    const auto& entries = picked.entries;
    // By name in any letter case, as the unpacker merges them; of entries of the same
    // name the last one stays.
    std::map<std::string, std::size_t> last;
    for (std::size_t i = 0; i < entries.size(); ++i)
        last[lines::lowerAscii(programPathOf(entries[i].name))] = i;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string name = programPathOf(entries[i].name);
        if (last[lines::lowerAscii(name)] != i)
            continue;
        const std::string path = project.programFolder + name;
        const std::string host = platform::hostPath(path);
        std::error_code ec;
        const bool whole = std::filesystem::is_regular_file(std::filesystem::symlink_status(host, ec))
            && std::filesystem::file_size(host, ec) == entries[i].ucsize && !ec;
        if (!whole)
            throw StepError("The unpacking of \"" + platform::shownPath(pickedArchive) + "\" did not end well: \""
                            + platform::shownPath(path) + "\" is missing or incomplete. Pick the archive again.");
    }
}

}  // namespace tarvelon::intake
