/*
 * Turns a level's pathfinding data into translucent overlay images for the editor's frame.
 * availableLayers lists which search maps have pathmap files and which can be previewed from the
 * heightmap. pathmapOverlay reads the finest pathmap file that exists, checks it against the
 * level's world size and renders its blocked pixels. previewOverlay builds a pathmap from the
 * heightmap and the search map's settings and renders it the same way. levelWorldSize falls back
 * from the terrain settings to the AI script.
 */
#include "picture/Overlays.h"

#include "level/ConsoleScript.h"
#include "lines/LineList.h"
#include "lines/StepError.h"
#include "lines/Text.h"
#include "picture/Pathmap.h"
#include "picture/Preview.h"
#include "picture/SearchMaps.h"
#include "picture/Terrain.h"

#include <algorithm>
#include <cmath>

namespace tarvelon::picture {

namespace {

// Read caps: 64 MiB for a pathmap, and twice maxHeightmapSide squared bytes for the heightmap.
constexpr std::uint64_t pathmapLimit = std::uint64_t(64) << 20;
constexpr std::uint64_t heightmapLimit = std::uint64_t(2) * maxHeightmapSide * maxHeightmapSide;
// Pyramid levels the game writes: 0 to 2, and 2 to 5 for boats and landing craft.
constexpr int highestLevel = 5;

// "Tank0Level1Map.raw" -> "Tank0"; "" for other names.
std::string mapOfPathmap(const std::string& name)
{
    // A match needs a non-empty prefix, then "level", one digit and "map.raw", in any letter case.
    // E.g. "Tank0Level1Map.raw" has at 5 and size 18 = 5 + 13, so it gives "Tank0"; a two-digit
    // level fails the length test.
    const std::string lower = lines::lowerAscii(name);
    const std::size_t at = lower.rfind("level");
    if (at == std::string::npos || at == 0 || lower.size() != at + 13 || lower[at + 5] < '0' || lower[at + 5] > '9'
        || lower.compare(at + 6, 7, "map.raw") != 0)
        return {};
    return name.substr(0, at);
}

std::optional<Heightmap> heightmapOf(const LevelSource& level, const TerrainSettings& settings)
{
    // spelled turns the settings' file name into the source's spelling, or "" when the level has
    // no such file.
    const std::string file = level.spelled(settings.heightmapFile);
    if (file.empty())
        return std::nullopt;
    const auto bytes = level.read(file, heightmapLimit);
    return readHeightmap(*bytes, file);
}

}  // namespace

int levelWorldSize(const LevelSource& level)
{
    // The terrain settings take precedence; the AI script is read only when they give no positive
    // size.
    if (const int size = readTerrainSettings(level).worldSize; size > 0)
        return size;
    int size = 0;
    if (const auto ai = level.read("ai.con", std::uint64_t(4) << 20))
        level::forEachCommand(*ai, [&](const level::CommandView& c) {
            const auto args = level::splitArguments(c.argumentText);
            const auto value = level::isWord(c.word, "aiSettings.setWorldMapSize") && !args.empty()
                ? lines::toNumber(args[0])
                : std::nullopt;
            // Only whole numbers from 64 to 65536 are taken, and the last such command in the file
            // wins.
            if (value && *value >= 64 && *value <= 65536 && *value == std::floor(*value))
                size = int(*value);
        });
    return size;
}

AvailableLayers availableLayers(const LevelSource& level)
{
    AvailableLayers layers;
    // Each map is listed once with case ignored, keeping the spelling of the first file in
    // files()' name order; only files whose folder is Pathfinding/ count.
    for (const std::string& file : level.files()) {
        const std::string map = mapOfPathmap(lines::fileName(file));
        const bool listed = std::any_of(layers.pathmaps.begin(), layers.pathmaps.end(),
                                        [&](const std::string& m) { return lines::equalsIgnoringCase(m, map); });
        if (lines::equalsIgnoringCase(lines::folderPart(file), "Pathfinding/") && !map.empty() && !listed)
            layers.pathmaps.push_back(map);
    }
    const TerrainSettings settings = readTerrainSettings(level);
    // Previews are built from the heightmap, so without it no search map is offered for preview.
    if (level.contains(settings.heightmapFile))
        for (const SearchMap& map : readSearchMaps(level).maps)
            layers.previews.push_back(map.name);
    return layers;
}

Image pathmapOverlay(const LevelSource& level, std::string_view mapName, int frameWorldSize)
{
    // The finest level there is: boats' and landing craft's start at 2.
    std::string file;
    // Tries levels 0 to 5 and stops at the first one the level has.
    for (int l = 0; l <= highestLevel && file.empty(); ++l)
        file = level.spelled(pathmapFile(mapName, l));
    if (file.empty())
        throw StepError("The level has no pathmap \"" + pathmapFile(mapName, 0) + "\".");
    const Pathmap map = readPathmap(*level.read(file, pathmapLimit), file);
    // The world check runs only when some file gives a world size.
    if (const int world = levelWorldSize(level); world > 0)
        checkFitsWorld(map, world, file);
    return blockedLayer(map, frameWorldSize, pathmapColour);
}

Image previewOverlay(const LevelSource& level, std::string_view mapName, int frameWorldSize)
{
    const SearchMaps maps = readSearchMaps(level);
    const SearchMap* map = maps.byName(mapName);
    if (!map)
        throw StepError("The level's pathfinding script " + (maps.file.empty() ? std::string("(AIPathFinding.con)")
                                                                               : "\"" + maps.file + "\"")
                        + " creates no search map \"" + std::string(mapName) + "\".");
    const TerrainSettings settings = readTerrainSettings(level);
    const auto heights = heightmapOf(level, settings);
    if (!heights)
        throw StepError("The level has no heightmap \"" + settings.heightmapFile + "\" to preview \""
                        + std::string(mapName) + "\" from.");
    // When the terrain gives no world size, the frame's world size is used.
    const int world = settings.worldSize > 0 ? settings.worldSize : frameWorldSize;
    const Pathmap preview = terrainPreview(*heights, settings, world, *map, previewPixelBits(*heights, world));
    // terrainPreview reports a world size it cannot use with a width of 0.
    if (preview.width == 0)
        throw StepError("No preview for a world of " + lines::formatInt(world) + ": its size is no power of two.");
    return blockedLayer(preview, frameWorldSize, previewColour);
}

// Counts pixels with any alpha at all; e.g. 1000 covered pixels out of 262144 give about 0.0038.
// An empty image gives 0 instead of dividing by zero.
double coveredShare(const Image& layer)
{
    std::size_t covered = 0;
    for (std::size_t i = 3; i < layer.rgba.size(); i += 4)
        covered += layer.rgba[i] != 0;
    return layer.rgba.empty() ? 0 : double(covered) / double(layer.rgba.size() / 4);
}

}  // namespace tarvelon::picture
