/*
 * Builds the command lines of the unpack and pack batch files as LineLists, one string per line;
 * nothing is written here. File names and level paths go through batchArgument, and the full paths
 * on copy and del lines go through quotedBatchArgument. Both unpack builders first test whether
 * the archive already lies where it is unpacked, and in that case leave out the copy and del lines
 * around the unpack line.
 */
#include "project/BatchLines.h"

#include "project/ProgramLayout.h"

#include "lines/Text.h"
#include "platform/BatchFile.h"
#include "platform/Files.h"

namespace tarvelon::project {

using platform::batchArgument;
using platform::quotedBatchArgument;

lines::LineList unpackBatchLines(const std::string& programFolder, const std::string& pickedArchive)
{
    const std::string name = lines::fileName(pickedArchive);
    const std::string copy = programFolder + name;
    // The unpack line keeps its blank after the name; both branches below use this same text.
    const std::string unpack = "rfaunpack.exe " + batchArgument(name) + " ";
    // When the archive's folder is the program folder, the copy would target the archive itself
    // and the del would remove it, so only the unpack line is returned.
    if (platform::sameFolder(lines::folderPart(pickedArchive), programFolder))
        return {unpack};
    return {"copy " + quotedBatchArgument(pickedArchive) + " " + quotedBatchArgument(copy), unpack,
            "del " + quotedBatchArgument(copy)};
}

lines::LineList firstPackLines(const std::string& programFolder, const std::string& mapName,
                               const std::string& addonArchivePath)
{
    const std::string name = lines::fileName(addonArchivePath);
    // The source folder is spelled with backslashes and the level path with forward slashes, two
    // blanks apart. The archive is packed under its bare file name, and the copy line then takes
    // it from programFolder + name + ".rfa". For example, an addonArchivePath ending in "Berlin"
    // copies "<programFolder>Berlin.rfa" to "<addonArchivePath>.rfa".
    return {
        "rfaPack.exe " + batchArgument(layout::levelsFolder + layout::addonName(mapName)) + "  "
            + batchArgument("bf1942/levels/" + mapName) + " " + quotedBatchArgument(name + ".rfa"),
        "copy " + quotedBatchArgument(programFolder + name + ".rfa") + " "
            + quotedBatchArgument(addonArchivePath + ".rfa"),
    };
}

lines::LineList mergeUnpackLines(const std::string& networkFolder, const std::string& mapArchive,
                                 const std::string& mapName, const std::string& addonArchive,
                                 const std::string& addonName)
{
    lines::LineList lines;
    const auto unpack = [&](const std::string& archive, const std::string& name) {
        // The copy is named after the given name, not the archive's own file name, so the unpack
        // line can always read name + ".rfa".
        const std::string copy = networkFolder + name + ".rfa";
        // An archive that already lies in the folder is unpacked where it is: its copy
        // would be itself, and the delete would take the user's archive.
        const bool inPlace = platform::sameFile(archive, copy);
        if (!inPlace)
            lines.append("copy " + quotedBatchArgument(archive) + " " + quotedBatchArgument(copy));
        lines.append("rfaunpack.exe " + batchArgument(name + ".rfa"));
        if (!inPlace)
            lines.append("del " + quotedBatchArgument(copy));
    };
    unpack(mapArchive, mapName);
    unpack(addonArchive, addonName);
    return lines;
}

lines::LineList mergePackLines(const std::string& mapName, const std::string& joinedName)
{
    // The source is bf1942\levels\<mapName> itself, not the "_001" addon folder that
    // firstPackLines packs.
    return {"rfaPack.exe " + batchArgument("bf1942\\levels\\" + mapName) + " "
            + batchArgument("bf1942/levels/" + mapName) + " " + quotedBatchArgument(joinedName)};
}

}  // namespace tarvelon::project
