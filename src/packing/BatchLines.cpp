/*
 * Builds the lines of the pack and unpack batch files as LineLists from folder, map and archive
 * names. Values placed in double quotes go through platform::checkBatchValue first, and bare
 * arguments are left to platform::batchArgument, so a value the batch cannot take throws before
 * any line exists.
 */
#include "packing/BatchLines.h"

#include "lines/Text.h"
#include "platform/BatchFile.h"
#include "platform/Files.h"

namespace tarvelon::packing {

namespace {

std::string quoted(const std::string& value)
{
    platform::checkBatchValue(value);
    return "\"" + value + "\"";
}

std::string argument(const std::string& value)
{
    return platform::batchArgument(value);
}

}  // namespace

lines::LineList firstPackLines(const std::string& programFolder, const std::string& mapName,
                               const std::string& addonArchivePath)
{
    // Only the file-name part is packed under: "D:\out\MyAddon" gives "MyAddon.rfa" in the program
    // folder, which is then copied to "D:\out\MyAddon.rfa".
    const std::string name = lines::fileName(addonArchivePath);
    // The archive's inner path is given with backslashes, the level path with slashes.
    return {
        "rfaPack.exe " + argument("bf1942\\levels\\" + mapName + "_001") + "  " + argument("bf1942/levels/" + mapName)
            + " " + quoted(name + ".rfa"),
        "copy " + quoted(programFolder + name + ".rfa") + " " + quoted(addonArchivePath + ".rfa"),
    };
}

lines::LineList mergeUnpackLines(const std::string& networkFolder, const std::string& mapArchive,
                                 const std::string& mapName, const std::string& addonArchive,
                                 const std::string& addonName)
{
    lines::LineList lines;
    const auto unpack = [&](const std::string& archive, const std::string& name) {
        const std::string copy = networkFolder + name + ".rfa";
        // An archive that already lies in the folder is unpacked where it is: its copy
        // would be itself, and the delete would take the user's archive.
        const bool inPlace = platform::sameFile(archive, copy);
        // With inPlace the archive is unpacked but neither copied nor deleted, so the batch has
        // four lines when one archive already lies there and two when both do.
        if (!inPlace)
            lines.append("copy " + quoted(archive) + " " + quoted(copy));
        lines.append("rfaunpack.exe " + argument(name + ".rfa"));
        if (!inPlace)
            lines.append("del " + quoted(copy));
    };
    unpack(mapArchive, mapName);
    unpack(addonArchive, addonName);
    return lines;
}

lines::LineList mergePackLines(const std::string& mapName, const std::string& joinedName)
{
    return {"rfaPack.exe " + argument("bf1942\\levels\\" + mapName) + " " + argument("bf1942/levels/" + mapName) + " "
            + quoted(joinedName)};
}

}  // namespace tarvelon::packing
