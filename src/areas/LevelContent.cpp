/*
 * Reads a level's control points and its soldier and vehicle spawns from the game-mode folder that
 * chooseGameModeFolder picks, taking the script's z as north, and gathers every skipped line;
 * proposeFromLevel passes the control points on to proposeAreas.
 */
#include "areas/LevelContent.h"

#include "level/ControlPoints.h"
#include "level/GameModeFolder.h"
#include "level/SpawnPositions.h"
#include "lines/Text.h"
#include "platform/Files.h"
#include "platform/PathChecks.h"

namespace tarvelon::areas {

namespace {

void addSpawns(LevelContent& level, const std::string& levelFolder, const std::string& script,
               std::vector<Position>& into)
{
    // A missing spawn script is left out; an existing one must stay inside the level.
    if (!platform::fileExists(script))
        return;
    platform::checkStaysBelow(script, levelFolder);
    const level::SpawnPositions read = level::readSpawnPositions(script);
    for (const level::SpawnPosition& p : read.positions) {
        const auto x = lines::toNumber(p.x);
        const auto z = lines::toNumber(p.z);
        // A spawn whose x or z is not a number is dropped.
        if (x && z)
            into.push_back(Position{*x, *z});
    }
    level.leftOut.insert(level.leftOut.end(), read.leftOut.begin(), read.leftOut.end());
}

}  // namespace

LevelContent readLevelContent(const std::string& levelFolder)
{
    LevelContent level;
    const auto folder = level::chooseGameModeFolder(levelFolder);
    if (!folder) {
        level.message
            = "The level has no game-mode folder with spawn scripts (looked in " + level::gameModeFolderList() + ").";
        return level;
    }
    level.gameModeFolder = folder->path;
    // As the generation does: a script linked to a file outside the level is refused.
    for (const std::string_view script : {level::controlPointScript, level::controlPointTemplateScript})
        platform::checkStaysBelow(folder->path + std::string(script), levelFolder);
    const level::ControlPoints read = level::readControlPoints(folder->path);
    for (const level::LevelControlPoint& p : read.points)
        level.controlPoints.push_back({p.displayName.empty() ? p.templateName : p.displayName, p.x, p.z, p.team,
                                       p.radius, p.unableToChangeTeam, p.areaValue});
    // This is assigned before addSpawns, which appends, so leftOut holds the control points' lines
    // first, then the soldier spawns', then the vehicle spawns'.
    level.leftOut = read.leftOut;
    addSpawns(level, levelFolder, folder->path + std::string(level::soldierSpawnScript), level.soldierSpawns);
    addSpawns(level, levelFolder, folder->path + std::string(level::objectSpawnScript), level.vehicleSpawns);
    if (level.controlPoints.empty())
        level.message = noControlPoints;
    return level;
}

Proposal proposeFromLevel(const LevelContent& level, WorldMapping mapping, const std::vector<std::string>& takenNames)
{
    Proposal proposal = proposeAreas(level.controlPoints, mapping, takenNames);
    // The level's reason replaces the one from proposeAreas: without a game-mode folder the folder
    // message is shown instead of noControlPoints, and with points both messages are empty.
    if (!level.message.empty())
        proposal.message = level.message;
    return proposal;
}

}  // namespace tarvelon::areas
