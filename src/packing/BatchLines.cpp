#include "packing/BatchLines.h"

#include "lines/Text.h"
#include "platform/BatchFile.h"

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

} // namespace

lines::LineList firstPackLines(const std::string& programFolder, const std::string& mapName,
                               const std::string& addonArchivePath)
{
    const std::string name = lines::fileName(addonArchivePath);
    return {
        "rfaPack.exe " + argument("bf1942\\levels\\" + mapName + "_001") + "  " +
            argument("bf1942/levels/" + mapName) + " " + quoted(name + ".rfa"),
        "copy " + quoted(programFolder + name + ".rfa") + " " + quoted(addonArchivePath + ".rfa"),
    };
}

lines::LineList mergeUnpackLines(const std::string& networkFolder, const std::string& mapArchive,
                                 const std::string& mapName, const std::string& addonArchive,
                                 const std::string& addonName)
{
    const std::string mapCopy = networkFolder + mapName + ".rfa";
    const std::string addonCopy = networkFolder + addonName + ".rfa";
    return {
        "copy " + quoted(mapArchive) + " " + quoted(mapCopy),
        "rfaunpack.exe " + argument(mapName + ".rfa"),
        "del " + quoted(mapCopy),
        "copy " + quoted(addonArchive) + " " + quoted(addonCopy),
        "rfaunpack.exe " + argument(addonName + ".rfa"),
        "del " + quoted(addonCopy),
    };
}

lines::LineList mergePackLines(const std::string& networkFolder, const std::string& mapName,
                               const std::string& mapArchive)
{
    const std::string packed = networkFolder + mapName + ".rfa";
    return {
        "rfaPack.exe " + argument("bf1942\\levels\\" + mapName) + " " + argument("bf1942/levels/" + mapName) + " " +
            quoted(mapName + ".rfa"),
        "copy " + quoted(packed) + " " + quoted(mapArchive),
        "del " + quoted(packed),
    };
}

} // namespace tarvelon::packing
