/*
 * Reads a map's terrain script to pick its world size and map scale, and stores both in the
 * project. For archive sources it also takes the extension off the map name and points levelFolder
 * at the levels folder. It then fills the MapStats shown for the map.
 */
#include "intake/InspectMap.h"

#include "lines/Text.h"
#include "platform/Files.h"
#include "platform/PathChecks.h"
#include "project/ProgramLayout.h"

namespace tarvelon::intake {

WorldSize decideWorldSize(const lines::LineList& terrain)
{
    // 2048 is checked before 1024, and any other terrain, with no matching line, gives 4096. In
    // every case the scale is the world size divided by 512: 2048 gives 4, 1024 gives 2, 4096
    // gives 8.
    if (terrain.indexOf("GeometryTemplate.worldSize 2048") >= 0)
        return {2048, 4};
    if (terrain.indexOf("GeometryTemplate.worldSize 1024") >= 0)
        return {1024, 2};
    return {4096, 8};
}

MapStats inspectMap(project::MapProject& project, SourceKind kind)
{
    const std::string terrain = project.levelFolder + "init\\terrain.con";
    // The terrain path must stay below levelFolder before it is read.
    platform::checkStaysBelow(terrain, project.levelFolder);
    const WorldSize size = decideWorldSize(platform::readLines(terrain));
    project.worldSize = size.worldSize;
    project.mapScale = size.mapScale;

    // For an unpacked map levelFolder already is the folder of the chosen "init.con".
    if (kind == SourceKind::Archive) {
        // Removes the last four characters, so "Island.rfa" becomes "Island". levelFolder changes
        // only after terrain.con was read from the original folder.
        project.mapName = lines::withoutLastFour(project.mapName);
        project.levelFolder = project.programFolder + project::layout::levelsFolder + project.mapName + "\\";
    }

    MapStats stats;
    stats.levelFolder = project.levelFolder;
    stats.worldSizeText = lines::formatInt(project.worldSize);
    stats.archiveText = kind == SourceKind::Archive ? "Is - RFA" : "Non - RFA";
    stats.basePath = "bf1942/levels/" + project.mapName;
    stats.mapName = project.mapName;
    stats.addonFolder
        = std::string("Tarvelon\\") + project::layout::levelsFolder + project::layout::addonName(project.mapName);
    return stats;
}

}  // namespace tarvelon::intake
