#pragma once

#include <cstdint>
#include <string>

namespace tarvelon::project {

// The state of the one map a run works on. Paths are built by plain concatenation as
// the program writes them; folder paths end with a separator.
struct MapProject {
    // The folder the run works in, with its final separator; every working folder and
    // state file lies below it. Set once when the project is made (ProgramFolders.h).
    std::string programFolder;
    // The install's AI templates; empty: programFolder + "temp\con files\".
    std::string templatesFolder;

    // The map's own level folder, where its scripts, control points and spawns lie: set
    // when the map is chosen, settled when it is confirmed, never moved by a later step.
    // Empty in a run that goes on from the pathmap state file.
    std::string levelFolder;
    // The addon folder, programFolder + "bf1942\levels\" + mapName + "_001\": empty until
    // the generation made it or the pathmap import read it back from the state file.
    std::string addonFolder;
    // Level name; an archive's file name until inspection drops its ".rfa".
    std::string mapName;
    // Folder that holds BF1942.exe.
    std::string gamePath;
    std::int32_t worldSize = 0;  // 1024, 2048 or 4096 once inspected
    std::int32_t mapScale = 0;   // worldSize / 512
    // The picked archive's file name without its last four characters, from which
    // levelFolder is built; empty for an unpacked map.
    std::string archiveBaseName;

    // First packing: the path the save dialog returned; the archive is this + ".rfa".
    std::string addonArchivePath;

    // Network merge.
    std::string mergeMapArchive;
    std::string mergeMapName;
    std::string mergeAddonArchive;
    std::string mergeAddonName;
    std::string addonBackupPath;
};

}  // namespace tarvelon::project
