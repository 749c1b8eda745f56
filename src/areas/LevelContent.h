#pragma once

#include "areas/AreaProposal.h"
#include "level/ConsoleScript.h"

#include <string>
#include <vector>

// What the level itself says about its map, for drawing it and for proposing areas.
namespace tarvelon::areas {

struct LevelContent {
    // The game-mode folder read, the one the generation takes its map scripts from;
    // empty when the level has none.
    std::string gameModeFolder;
    std::vector<ControlPoint> controlPoints;  // in world units
    std::vector<Position> soldierSpawns;      // in world units, x east and y north
    std::vector<Position> vehicleSpawns;
    // Lines of the scripts that could not be taken.
    std::vector<level::SkippedLine> leftOut;
    // Why there is nothing to show, when there is not.
    std::string message;
};

// Reads the control points and the soldier and vehicle spawns of the level in
// levelFolder (ending with a separator). A level without them gives empty lists and a
// message; StepError when a script that exists cannot be read or is a link that leads
// out of the level.
LevelContent readLevelContent(const std::string& levelFolder);

// The level's control points as proposed areas; the message says why there are none.
Proposal proposeFromLevel(const LevelContent& level, WorldMapping mapping,
                          const std::vector<std::string>& takenNames = {});

}  // namespace tarvelon::areas
