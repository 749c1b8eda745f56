#pragma once

#include "level/ConsoleScript.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvelon::level {

// One "Object.absolutePosition X/Y/Z" of a spawn script, X and Z as written there.
struct SpawnPosition {
    Place where;
    std::string x;
    std::string z;
    // "X/Z", the form the search maps take; never holds a blank or a comma.
    std::string point() const { return x + "/" + z; }
    bool operator==(const SpawnPosition&) const = default;
};

struct SpawnPositions {
    std::string file;
    std::vector<SpawnPosition> positions;  // in file order
    // Position lines the game could not place: X or Z not a number (a variable, a stray
    // word, a missing value).
    std::vector<SkippedLine> leftOut;
};

// The position lines of a spawn script: the command word Object.absolutePosition in any
// letter case; the values are the argument text split at "/", blanks and tabs around
// each taken off, X the first and Z the third. Comments give no position.
SpawnPositions spawnPositionsFrom(const std::string& file, std::string_view bytes);
// The same read from path (StepError "Cannot open file" naming it when it cannot be read).
SpawnPositions readSpawnPositions(const std::string& path);

}  // namespace tarvelon::level
