#pragma once

#include "platform/BatchFile.h"
#include "project/MapProject.h"

#include <string>

// Joining a map archive and its addon archive into one archive for network games. Works
// only on the merge fields of the project; below programFolder + "Network\".
namespace tarvelon::packing {

// programFolder + "Network\" and its "bf1942\levels\" + mergeMapName + "\".
std::string networkFolder(const project::MapProject& project);
std::string mergeLevelFolder(const project::MapProject& project);

// An archive the open dialog returned: the full path and the file name without its
// last four characters (the ".rfa"). A name or path that could not stand in a batch
// line is refused (StepError) and nothing changes.
void chooseMergeMapArchive(project::MapProject& project, const std::string& picked);
void chooseMergeAddonArchive(project::MapProject& project, const std::string& picked);

// "Unpack": writes "Network\unpack.bat" (copy, unpack, delete the map archive, then the
// addon archive) and starts it without waiting. StepError when an archive has not been
// chosen, when another file of an archive's name lies in the network folder (the batch
// would overwrite and delete it), or when the batch file cannot be written; nothing is
// started then.
platform::BatchProcess unpackForMerge(const project::MapProject& project);

// Connecting while the unpack batch still runs would pack a half-unpacked level over
// the map archive, and could remove the addon archive before the batch has copied it.
// StepError while unpack is running.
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

// "Connect map and addon", in this order:
// 1. Refuses (StepError, nothing done) an archive not chosen, a value that cannot
//    stand in a batch line, or another file named like the map archive in the network
//    folder, where the tool writes the joined archive.
// 2. With fixOldAddon, writes mergeLevelFolder + "Coop.con" and "Gametypes\Coop.con"
//    (the generator's two texts); StepError ends the step when one cannot be written.
// 3. Delete: deletes the addon archive. Backup: copies it to addonBackupPath, then
//    deletes it. Both only when the unpacked level folder exists; otherwise, and when
//    the backup cannot be made (no path, the archive itself, a failed copy), StepError
//    and the addon archive stays where it is.
// 4. Writes "Network\pack.bat" (pack the level, copy it over the map archive, delete
//    the temporary archive) and starts it without waiting; the caller shows "Done".
platform::BatchProcess connectMapAndAddon(const project::MapProject& project, const MergeOptions& options);

}  // namespace tarvelon::packing
