// Spawn-point extraction runs on the map's own spawn scripts, whatever they hold.

#include "generate/PathfindingScript.h"
#include "lines/LineList.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace tarvelon;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const generate::SpawnPoints fast = generate::extractSpawnPointsFromBytes(bytes);

    // The scan over raw bytes must find what the line list gives.
    const generate::SpawnPoints slow = generate::extractSpawnPoints(lines::LineList::fromBytes(bytes));
    require(fast.points == slow.points && fast.leftOut == slow.leftOut, "byte scan and line list agree");

    require(fast.points.size() <= generate::maxSpawnPoints, "at most 1000 points");
    require(fast.leftOut == 0 || fast.points.size() == generate::maxSpawnPoints, "points are left out only past 1000");
    for (const auto& point : fast.points)
        require(!point.empty() && point.find_first_of("\r\n") == std::string::npos,
                "a point is one non-empty piece of a line");

    // The joined text is what AIPathFinding.con carries on one line.
    const std::string joined = generate::joinSpawnPoints(fast.points);
    require(joined.find_first_of("\r\n") == std::string::npos, "joined points stay on one line");
    const lines::LineList script = generate::pathfindingScript(fast.points, slow.points, true, true);
    require(script.count() == 35, "the pathfinding script with both blocks has 35 lines");
    return 0;
}
