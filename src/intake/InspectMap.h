#pragma once

#include "lines/LineList.h"
#include "project/MapProject.h"

#include <string>

namespace tarvelon::intake {

enum class SourceKind { Archive, Unpacked };

struct WorldSize {
    int worldSize;
    int mapScale;
};

// 2048 when a line equals "GeometryTemplate.worldSize 2048" (letter case ignored,
// nothing trimmed), else 1024 for the 1024 line, else 4096.
WorldSize decideWorldSize(const lines::LineList& terrain);

// What the window shows of a confirmed map.
struct MapStats {
    std::string levelFolder;    // the map's level folder, as confirmed
    std::string worldSizeText;  // worldSize as a number
    std::string basePath;       // "bf1942/levels/" + mapName, also the packing's first base path
    std::string archiveText;    // "Is - RFA" or "Non - RFA"
    std::string mapName;        // without an archive's ".rfa"
    std::string addonFolder;    // where the addon lies, as the packing tab names it
};

// Confirms the chosen map: worldSize and mapScale from levelFolder + "init\terrain.con";
// an archive's ".rfa" leaves mapName and levelFolder becomes its folder below the levels.
// Throws StepError, with nothing changed, when the terrain script cannot be read.
MapStats inspectMap(project::MapProject& project, SourceKind kind);

}  // namespace tarvelon::intake
