// Spawn-point extraction runs on the map's own spawn scripts, whatever they hold.

#include "generate/PathfindingScript.h"
#include "level/ConsoleScript.h"
#include "level/SpawnPositions.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace tarvelon;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Extraction and the plain parse below read the same bytes, so their counts of position
    // commands can be compared.
    const generate::SpawnPoints spawns = generate::extractSpawnPointsFromBytes("s.con", bytes);

    // Every position command of the script is either used, beyond the limit, or left out.
    const level::Script script = level::parseScript("s.con", bytes);
    std::size_t positionLines = 0;
    // lastLine starts at 0 and each command needs a strictly larger line. So commands count lines
    // from 1, come in file order and are never two to a line.
    std::size_t lastLine = 0;
    for (const auto& command : script.commands) {
        require(command.where.line > lastLine, "commands in file order, one per line");
        lastLine = command.where.line;
        require(!command.word.empty() && command.word.find_first_of(" \t\r\n") == std::string::npos,
                "a command word is one word");
        if (level::isWord(command.word, "Object.absolutePosition"))
            ++positionLines;
    }
    // Each Object.absolutePosition command lands in exactly one place: the points kept, the count
    // past the limit, or the list left out.
    require(spawns.points.size() + spawns.beyondLimit + spawns.leftOut.size() == positionLines,
            "every position line is counted once");

    require(spawns.points.size() <= generate::maxSpawnPoints, "at most 1000 points");
    // beyondLimit may be non-zero only when exactly maxSpawnPoints points were kept.
    require(spawns.beyondLimit == 0 || spawns.points.size() == generate::maxSpawnPoints,
            "points are left out only past 1000");
    for (const auto& point : spawns.points)
        require(point.find_first_of(" \t\r\n,") == std::string::npos && point.find('/') != std::string::npos,
                "a point is X/Z without blanks or commas");

    // The joined text is what AIPathFinding.con carries on one line.
    const std::string joined = generate::joinSpawnPoints(spawns.points);
    require(joined.find_first_of(" \t\r\n") == std::string::npos, "joined points stay on one line, without blanks");
    // With both blocks asked for, the script has 35 lines whatever number of points it is given,
    // even none.
    const lines::LineList pathfinding = generate::pathfindingScript(spawns.points, spawns.points, true, true);
    require(pathfinding.count() == 35, "the pathfinding script with both blocks has 35 lines");
    return 0;
}
