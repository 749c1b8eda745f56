#pragma once

#include "lines/LineList.h"
#include "platform/BatchFile.h"
#include "project/MapProject.h"
#include "rfa/ArchiveReader.h"

#include <string>
#include <string_view>
#include <vector>

// Choosing the map source: an unpacked level folder by its "init.con", or a map archive
// that "unpack.bat" copies next to the program, unpacks there and removes again.
namespace tarvelon::intake {

// The level name of a level folder: the last element of folder once its final
// separator is dropped; empty when no separator is left ("D:\" gives "").
std::string levelNameOf(std::string_view folder);

// An unpacked map picked by its "init.con": levelFolder becomes the folder of that file,
// mapName its level name, and archiveBaseName is emptied (there is no archive). Returns
// the text for the source field. A level name that could not stand in a batch line
// later is refused (StepError) before anything changes.
std::string chooseUnpackedMap(project::MapProject& project, const std::string& pickedInitCon);

// Refuses an archive whose file name, or whole path, could not stand in a batch line
// (StepError, with a hint to rename or move it). Nothing has changed when it throws.
void checkArchiveName(const std::string& pickedArchive);

// A downloaded map archive may only ever fill its own level folder: unpacked next to
// the program, an entry elsewhere would replace the program's state files, its tools,
// a plugin it loads, another level or the network merge's folder. Reads the archive's
// entry table (nothing else is read or written) and refuses the archive, naming its
// first offending entry, unless every entry lies below "bf1942/levels/" + levelName +
// "/" (letter case ignored, "\" or "/") and could be unpacked safely. A damaged table
// is refused too. archivePath is spelled as the program spells paths.
void checkMapArchive(const std::string& archivePath, const std::string& levelName);

// A map archive that checkArchive accepted, with the entry table it read, so that the
// steps after it need not read the table again.
struct CheckedArchive {
    std::string path;                 // as picked
    std::vector<rfa::Entry> entries;  // its entry table, in table order
};

// checkArchiveName, then checkMapArchive for the level the archive is named after (its
// file name without the last four characters). Returns the table it checked.
CheckedArchive checkArchive(const std::string& pickedArchive);

// A map archive: mapName becomes the archive's file name; "unpack.bat" is written in
// the program folder and started without waiting; then archiveBaseName becomes the file
// name without its last four characters and levelFolder the level folder the unpacking
// will make. A batch file that cannot be written throws after mapName has been set and
// before anything else changes. Checks the archive first, like checkArchive, and
// refuses, before anything changes, an archive from elsewhere whose name a file in the
// program folder already has (the copy and the delete would destroy that file).
platform::BatchProcess chooseArchive(project::MapProject& project, const std::string& pickedArchive);
// The same for an archive checkArchive has just accepted: its table is not read again.
platform::BatchProcess chooseArchive(project::MapProject& project, const CheckedArchive& picked);

// Once "unpack.bat" has ended: every entry of pickedArchive must lie below the program
// folder as a file of the entry's size, or the unpacking failed (StepError naming the
// first file that is missing or of another size). A batch's exit status cannot tell:
// Windows' command interpreter reports only the result of the batch's last lines, and a
// delete or copy that works after a failed rfaunpack hides the failure.
void checkUnpacking(const project::MapProject& project, const std::string& pickedArchive);
// The same against the table checkArchive read.
void checkUnpacking(const project::MapProject& project, const CheckedArchive& picked);

}  // namespace tarvelon::intake
