#pragma once

#include "lines/LineList.h"

#include <string>

// The lines of the batch files that unpack, pack and merge archives. Every value is
// checked before a line is built: one that the command interpreter would not take as
// plain text throws StepError naming it, so that nothing is written. An unquoted
// argument with a blank is put in double quotes; everything else stands as the lines
// are given.
namespace tarvelon::project {

// "unpack.bat" in the program folder, for a map archive: copy it into the program
// folder, unpack the copy there, delete the copy. An archive that already lies in the
// program folder is unpacked where it is, with no copy and, above all, no delete of the
// user's own file. A file name with a blank is quoted on the unpack line, which keeps
// its final blank.
lines::LineList unpackBatchLines(const std::string& programFolder, const std::string& pickedArchive);

// "pack.bat" in the program folder, two lines (written without a final line break):
//   rfaPack.exe bf1942\levels\<mapName>_001  bf1942/levels/<mapName> "<name>.rfa"
//   copy "<programFolder><name>.rfa" "<addonArchivePath>.rfa"
// where name is the file-name part of addonArchivePath. The two blanks after "_001"
// belong to the line.
lines::LineList firstPackLines(const std::string& programFolder, const std::string& mapName,
                               const std::string& addonArchivePath);

// "Network\unpack.bat", six lines: copy, unpack and delete the map archive, then the
// same for the addon archive, so that the addon's files land over the map's. An archive
// that lies in the network folder itself is unpacked there, without copy and delete.
lines::LineList mergeUnpackLines(const std::string& networkFolder, const std::string& mapArchive,
                                 const std::string& mapName, const std::string& addonArchive,
                                 const std::string& addonName);

// "Network\pack.bat", one line: pack the merged level (single blanks) into joinedName
// in the network folder. The program itself puts the archive in the map archive's
// place, once it has read it back and found every file of both archives in it.
lines::LineList mergePackLines(const std::string& mapName, const std::string& joinedName);

}  // namespace tarvelon::project
