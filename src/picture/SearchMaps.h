#pragma once

#include "picture/LevelSource.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvelon::picture {

// One ai.addSearchMap line of the pathfinding script, numbered in the order the lines
// create the maps (Tank 0, Infantry 1, then the next ones), with the spawn points
// ai.setMapSpawnPoints gives its number.
struct SearchMap {
    std::string name;  // "Tank0": the pathmap files start with it
    int number = 0;
    bool waterGoing = false;  // first value 1: boats and landing craft
    double waterDepth = 0;    // metres
    double maxSlope = 90;     // degrees
    double brush = 0;         // metres of blocked margin
    int minLevel = 0, maxLevel = 2;  // the pathmap levels the game writes
    std::vector<std::pair<double, double>> spawnPoints;  // x, z
};

// ai.addSearchType TYPE MAP LEVEL: the map that serves a kind of unit.
struct SearchType {
    std::string type;
    int map = 0;
};

struct SearchMaps {
    std::string file;  // the level's spelling of the pathfinding script, "" when none
    std::vector<SearchMap> maps;
    std::vector<SearchType> types;

    const SearchMap* byName(std::string_view name) const;  // letter case ignored
    // The map the search type serves (letter case ignored), nullptr when none does.
    const SearchMap* forType(std::string_view type) const;
};

// "AIPathFinding.con" of the level (its own, at the level's top, else the first found
// below it).
SearchMaps readSearchMaps(const LevelSource& level);

}  // namespace tarvelon::picture
