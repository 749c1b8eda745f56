#pragma once

#include "level/ConsoleScript.h"
#include "lines/LineList.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelon::generate {

inline constexpr std::size_t maxSpawnPoints = 1000;

// Spawn points of one spawn script, each "X/Z", as the game reads its position lines.
struct SpawnPoints {
    std::vector<std::string> points;  // at most maxSpawnPoints, in file order
    std::size_t beyondLimit = 0;      // points past maxSpawnPoints, not used
    // Position lines the game could not place (level::SpawnPositions::leftOut).
    std::vector<level::SkippedLine> leftOut;
};

// Reads the spawn script at path (StepError "Cannot open file" naming it when missing).
SpawnPoints extractSpawnPoints(const std::string& path);
// The same on text already read, its items placed in file.
SpawnPoints extractSpawnPointsFromBytes(const std::string& file, std::string_view bytes);

// Points joined with "," between neighbours; empty for no points.
std::string joinSpawnPoints(const std::vector<std::string>& points);

// "AIPathFinding.con": head, boat block when ships, landing craft block when
// landingCraft, tail; 23, 29 or 35 lines. Each search map's number is its place in the
// order the file creates the maps (Tank 0, Infantry 1, then Boat, LandingCraft and Car as
// far as written): the game finds a map by that number, not by its name.
lines::LineList pathfindingScript(const std::vector<std::string>& soldierPoints,
                                  const std::vector<std::string>& objectPoints, bool ships, bool landingCraft);

void writePathfindingScript(const std::string& path, const std::vector<std::string>& soldierPoints,
                            const std::vector<std::string>& objectPoints, bool ships, bool landingCraft);

}  // namespace tarvelon::generate
