#pragma once

#include <string>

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

// programFolder + "bf1942\levels\" + mapName + "_001\"
inline std::string addonFolder(const std::string& programFolder, const std::string& mapName)
{
    return programFolder + levelsFolder + mapName + "_001\\";
}

}  // namespace tarvelon::project::layout
