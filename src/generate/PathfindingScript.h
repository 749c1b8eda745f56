#pragma once

#include "lines/LineList.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelon::generate {

inline constexpr std::size_t maxSpawnPoints = 1000;

// Spawn points of one spawn script, each "X/Z" as cut from a position line, in file order.
struct SpawnPoints {
    std::vector<std::string> points;  // at most maxSpawnPoints
    std::size_t leftOut = 0;          // non-empty points beyond the limit, not used
};

// The point of one line: empty unless the line starts with "Object.absolutePosition"
// (exact case, first character on). The 24th character is skipped whatever it is, the
// rest split at "/", and the pieces 0, 2, 4, ... joined with "/".
std::string spawnPointOf(std::string_view line);

// Reads the spawn script at path (StepError "Cannot open file" naming it when missing).
SpawnPoints extractSpawnPoints(const std::string& path);
// The same on text already read; CR, LF and CR LF end lines.
SpawnPoints extractSpawnPointsFromBytes(std::string_view bytes);
SpawnPoints extractSpawnPoints(const lines::LineList& script);

// Points joined with "," between neighbours; empty for no points.
std::string joinSpawnPoints(const std::vector<std::string>& points);

// "AIPathFinding.con": head, boat block when ships, landing craft block when
// landingCraft, tail; 23, 29 or 35 lines.
lines::LineList pathfindingScript(const std::vector<std::string>& soldierPoints,
                                  const std::vector<std::string>& objectPoints, bool ships, bool landingCraft);

void writePathfindingScript(const std::string& path, const std::vector<std::string>& soldierPoints,
                            const std::vector<std::string>& objectPoints, bool ships, bool landingCraft);

}  // namespace tarvelon::generate
