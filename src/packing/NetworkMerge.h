#pragma once

#include "packing/Wait.h"
#include "platform/BatchFile.h"
#include "project/MapProject.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

// Joining a map archive and its addon archive into one archive for network games. Works
// only on the merge fields of the project; below programFolder + "Network\". All or
// nothing: the user's map archive is replaced only by a joined archive that was read
// back and holds every file of both archives, and only then is the addon archive
// deleted or moved to its backup; on any failure both archives stay byte for byte.
namespace tarvelon::packing {

// programFolder + "Network\" and its "bf1942\levels\" + mergeMapName + "\".
std::string networkFolder(const project::MapProject& project);
std::string mergeLevelFolder(const project::MapProject& project);
// networkFolder + mergeMapName + ".joined.rfa": what "Network\pack.bat" writes. The name
// is the program's own, so a file of that name is what an earlier run left behind.
std::string joinedArchive(const project::MapProject& project);

// An archive the open dialog returned: the full path and the file name without its
// last four characters (the ".rfa"). A name or path that could not stand in a batch
// line, or a name that cannot be a level folder, is refused (StepError) and nothing
// changes.
void chooseMergeMapArchive(project::MapProject& project, const std::string& picked);
void chooseMergeAddonArchive(project::MapProject& project, const std::string& picked);

// The files an archive puts into a level folder: the path below the folder as the
// archive spells it, by the same path in lower case (files whose names differ only in
// letter case are one file, the later one winning, as when unpacking), with its size.
struct LevelFile {
    std::string path;
    std::uint64_t size = 0;
};
using LevelFiles = std::map<std::string, LevelFile>;

// Reads the archive's table and returns its files below "bf1942/levels/" + level + "/".
// StepError naming the archive when it cannot be read, is damaged, or holds an entry
// anywhere else.
LevelFiles archiveLevelFiles(const std::string& archive, const std::string& level);

// "Unpack": writes "Network\unpack.bat" (copy, unpack, delete the map archive, then the
// addon archive) and starts it without waiting. Refused with StepError, nothing written
// or started: an archive not chosen; the same file as map and addon; an archive that
// cannot be read or holds files outside the map's level; an archive inside the merge's
// level folder; another file of an archive's name in the network folder (the batch
// would overwrite and delete it; a byte-identical copy, as a killed run leaves, is
// fine); a batch file that cannot be written. Before starting, the level folder left by
// an earlier merge is removed, so that only the two archives' files are joined.
platform::BatchProcess unpackForMerge(const project::MapProject& project);

// Connecting while the unpack batch still runs would pack a half-unpacked level.
// StepError while it runs, and when it ended with a failure.
void checkUnpackEnded(platform::BatchProcess& unpack);

enum class AddonHandling {
    LetItBe,  // "Let it be, I do that on my own", or none ticked
    Delete,   // "Delete it"
    Backup,   // "Create a backup:"
};

struct MergeOptions {
    bool fixOldAddon = false;  // oldfix
    AddonHandling handling = AddonHandling::LetItBe;
};

// "Connect map and addon". Constructing it, in this order (StepError ends the step, and
// neither archive has been touched):
// 1. Refuses an archive not chosen, the same file twice, values that cannot stand in a
//    batch line, and a backup without a path, onto either archive or into a folder
//    that does not exist.
// 2. Checks that the unpacked level holds every file of the map archive and of the
//    addon archive over them, by name and size.
// 3. With fixOldAddon, writes mergeLevelFolder + "Coop.con" and "Gametypes\Coop.con".
// 4. Writes "Network\pack.bat" and starts it.
// Then wait for it: once the batch has ended without a failure, it reads the joined archive
// back (every file of both archives, the fix files, nothing else, each with the bytes
// of the unpacked file), puts it in the map archive's place (durably, whole or not at
// all), deletes the joined archive in the network folder, and only then deletes the
// addon archive or moves it to its backup. Any failure is Failed with a message saying
// what stayed as it was.
class MergePacking final : public ArchiveWait {
public:
    MergePacking(const project::MapProject& project, const MergeOptions& options);

    platform::BatchProcess& batch() override { return m_batch; }
    WaitStatus ended() override;
    std::string awaited() const override;

private:
    WaitStatus finish();

    std::string m_mapArchive;
    std::string m_addonArchive;
    std::string m_backup;
    AddonHandling m_handling = AddonHandling::LetItBe;
    std::string m_level;
    std::string m_levelName;
    std::string m_joined;
    std::string m_batchFile;
    LevelFiles m_expected;
    platform::BatchProcess m_batch;
    std::optional<WaitStatus> m_end;
};

}  // namespace tarvelon::packing
