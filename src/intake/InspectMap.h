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

// What the window shows once the map is confirmed.
struct MapStats {
    std::string label30;  // Stats "Pfad:": the final mapFolder
    std::string label31;  // Stats "Worldsize:"
    std::string label32;  // Stats "Basepath:": "bf1942/levels/" + mapName
    std::string label33;  // Stats "RFA ?:": "Is - RFA" or "Non - RFA"
    std::string label39;  // "Your Map" name
    std::string edit5;    // "Your Map" base path
    std::string label46;  // "Part 2": where the addon lies
};

// "OK": reads mapFolder + "init\terrain.con", settles worldSize and mapScale, drops an
// archive's ".rfa" from mapName and sets mapFolder for good. Throws StepError, with
// nothing changed, when the terrain script cannot be read.
MapStats inspectMap(project::MapProject& project, SourceKind kind);

}  // namespace tarvelon::intake
