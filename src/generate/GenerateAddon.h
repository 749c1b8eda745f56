#pragma once

#include "project/MapProject.h"

#include <string>
#include <vector>

namespace tarvelon::generate {

struct GenerationResult {
    // programFolder + "bf1942\levels\" + mapName + "_001\", into which it wrote.
    std::string addonFolder;
    // The script editor's 19 entries (scriptEditorEntries()).
    std::vector<std::string> editorEntries;
    // Things the user should know after a run that completed: map scripts taken from a
    // folder other than "Conquest", position lines the game could not place, spawn points
    // beyond the first 1000 of a spawn script.
    std::vector<std::string> notices;
};

// "Start": takes the level's map scripts from its first game-mode folder holding both
// spawn scripts (level::chooseGameModeFolder; StepError naming the level and the folders
// looked in, before anything is written, when there is none), makes the addon folder
// programFolder + "bf1942\levels\" + mapName + "_001\" with GameTypes, AI,
// SinglePlayer and Pathfinding, and writes into it ai.con, the
// state file "temp/stats.tvl", the wiring scripts, the map script and template copies,
// AIPathFinding.con and an empty "AI\StrategicAreas.con". The map scripts come from
// levelFolder, which stays the map's own folder, so a further run still copies them.
// The process's current folder stays as it was: every path is built from the program
// folder.
//
// Throws StepError at the failing step; what was written before stays.
GenerationResult generateAddonScripts(const project::MapProject& project, bool ships, bool landingCraft);

}  // namespace tarvelon::generate
