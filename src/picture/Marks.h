#pragma once

#include "picture/Image.h"
#include "picture/LevelSource.h"

#include <string>
#include <vector>

// What the level places on its map, read from its files wherever they lie (a folder or
// an archive), and drawn over a picture without a window.
namespace tarvelon::picture {

struct Marks {
    struct ControlPoint {
        std::string name;  // the template's
        double x = 0, z = 0;
        int team = 0;
    };
    struct Area {
        std::string name;
        double minX = 0, minZ = 0, maxX = 0, maxZ = 0;
        int side = -1;  // 0 neutral, 1, 2; -1 none set
    };
    std::string gameModeFolder;  // the folder the map scripts came from, "" when none
    std::vector<ControlPoint> controlPoints;
    std::vector<std::pair<double, double>> soldierSpawns, vehicleSpawns;  // x, z
    std::vector<Area> areas;  // AI/StrategicAreas.con
};

// The control points and spawns of the first game-mode folder that holds both spawn
// scripts, and the strategic areas. Lines that cannot be taken are left out.
Marks readMarks(const LevelSource& level);

struct MarkSwitches {
    bool controlPoints = false;
    bool spawns = false;
    bool areas = false;
};

// Draws the marks over picture (the editor's frame for a world of worldSize): areas as
// outlines, control points as discs, soldier spawns as yellow dots, vehicle spawns as
// orange squares; sides and teams neutral white, 1 red, 2 blue.
void drawMarks(Image& picture, const Marks& marks, MarkSwitches switches, double worldSize);

// Team and side colours, as the window draws them.
std::uint32_t sideColour(int side);

}  // namespace tarvelon::picture
