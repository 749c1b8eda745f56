#include "generate/PathfindingScript.h"

#include "level/SpawnPositions.h"
#include "lines/Text.h"
#include "platform/Files.h"

#include <algorithm>

namespace tarvelon::generate {

SpawnPoints extractSpawnPointsFromBytes(const std::string& file, std::string_view bytes)
{
    level::SpawnPositions positions = level::spawnPositionsFrom(file, bytes);
    SpawnPoints result;
    const std::size_t used = std::min(positions.positions.size(), maxSpawnPoints);
    result.points.reserve(used);
    for (std::size_t i = 0; i < used; ++i)
        result.points.push_back(positions.positions[i].point());
    result.beyondLimit = positions.positions.size() - used;
    result.leftOut = std::move(positions.leftOut);
    return result;
}

SpawnPoints extractSpawnPoints(const std::string& path)
{
    return extractSpawnPointsFromBytes(path, platform::readBytes(path));
}

std::string joinSpawnPoints(const std::vector<std::string>& points)
{
    return lines::joined(points, ",");
}

lines::LineList pathfindingScript(const std::vector<std::string>& soldierPoints,
                                  const std::vector<std::string>& objectPoints, bool ships, bool landingCraft)
{
    const std::string soldiers = joinSpawnPoints(soldierPoints);
    const std::string objects = joinSpawnPoints(objectPoints);
    lines::LineList l;
    l.append("");
    l.append("rem *** Set number of AStar resources ***");
    l.append("ai.numAStarResources 10");
    l.append("");
    int map = 0;
    // One search map: its section, the map, its search type on the same number and its
    // spawn points, one blank between number and points. Returns the number, which the
    // map's smoothing line takes too.
    const auto searchMap = [&](const char* section, const std::string& mapName, const char* mapParameters,
                               const char* type, const char* minSearchLevel, const std::string& points) {
        const std::string number = lines::formatInt(map++);
        l.append(std::string("rem *** ") + section + " ***");
        l.append("ai.addSearchMap " + mapName + " " + mapParameters);
        l.append(std::string("ai.addSearchType ") + type + " " + number + " " + minSearchLevel);
        l.append("ai.setMapSpawnPoints " + number + " " + points);
        return number;
    };
    // The map names stay as they are whatever the numbers: the pathmap files carry them.
    searchMap("Tank", "Tank0", "0 0 25 3.0 0.3 2.5 0", "Tank", "0", objects);
    l.append("");
    searchMap("Infantry", "Infantry1", "0 1.5 30 1.0 0.4 2.0 1", "Infantry", "0", soldiers);
    l.append("");
    if (ships) {
        l.append("ai.setSmoothing " + searchMap("Boat", "Boat2", "1 8 30 125.0 0.3 2.5 0 2 5", "Boat", "2", objects)
                 + " 20");
        l.append("");
    }
    if (landingCraft) {
        // Without boats landing craft is map 2, and a fixed 3 would smooth the car map.
        l.append("ai.setSmoothing "
                 + searchMap("LandingCraft", "LandingCraft3", "1 1.4 30 4.0 0.3 2.5 0 2 5", "LandingCraft", "2", objects)
                 + " 20");
        l.append("");
    }
    searchMap("Car", "Car4", "0 0 20 4.0 0.3 2.5 0", "Car", "0", objects);
    l.append("");
    l.append("rem *** Load maps ***");
    l.append("ai.loadMaps");
    l.append("");
    l.append("rem I hope that worx fine...mfKestrano");
    return l;
}

void writePathfindingScript(const std::string& path, const std::vector<std::string>& soldierPoints,
                            const std::vector<std::string>& objectPoints, bool ships, bool landingCraft)
{
    platform::writeLines(path, pathfindingScript(soldierPoints, objectPoints, ships, landingCraft));
}

}  // namespace tarvelon::generate
