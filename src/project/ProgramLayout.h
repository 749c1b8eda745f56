#pragma once

#include <string>
#include <string_view>

// Folders and files below the program folder, spelled as the program writes them.
namespace tarvelon::project::layout {

inline const char* const levelsFolder = "bf1942\\levels\\";
inline const char* const memoryFile = "memory.tvl";
inline const char* const statsFile = "temp/stats.tvl";
inline const char* const pathmapStateFile = "temp\\pathf.tvl";
inline const char* const templatesFolder = "temp\\con files\\";
inline const char* const unpackBatch = "unpack.bat";
inline const char* const packBatch = "pack.bat";
inline const char* const networkFolder = "Network\\";

// The addon's folder name, without any separator: mapName + "_001".
inline std::string addonName(const std::string& mapName)
{
    return mapName + "_001";
}

// Whether a folder name is some map's addon name ("Berlin_001", not "_001").
inline bool isAddonName(std::string_view folderName)
{
    const std::string tail = addonName("");
    return folderName.size() > tail.size() && folderName.ends_with(tail);
}

// programFolder + "bf1942\levels\" + mapName + "_001\"
inline std::string addonFolder(const std::string& programFolder, const std::string& mapName)
{
    return programFolder + levelsFolder + addonName(mapName) + "\\";
}

}  // namespace tarvelon::project::layout
