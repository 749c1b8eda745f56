#pragma once

#include "lines/LineList.h"

#include <string>

// The lines of the batch files that pack and merge archives. Every value is checked
// before a line is built: one that the command interpreter would not take as plain
// text throws StepError naming it, so that nothing is written. An unquoted argument
// with a blank is put in double quotes; everything else stands as the lines are given.
namespace tarvelon::packing {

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

// "Network\pack.bat", three lines: pack the merged level (single blanks), copy the
// archive over the map archive, delete the temporary archive. When the map archive lies
// in the network folder itself, the tool's archive replaces it and the line stands alone.
lines::LineList mergePackLines(const std::string& networkFolder, const std::string& mapName,
                               const std::string& mapArchive);

}  // namespace tarvelon::packing
