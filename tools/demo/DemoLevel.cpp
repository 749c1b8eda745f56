// tarvelon-demo: the demo level's terrain, and a stand-in for the game's pathmaps.
//   tarvelon-demo terrain OUT
//     writes OUT/Heightmap.raw and OUT/Textures/InGameMap.dds of the demo level
//   tarvelon-demo pathmaps LEVEL ADDON OUT
//     computes the pathmaps of the addon's search maps from the level's terrain, as the
//     game would (less its objects), and writes them into OUT as the game names them
#include "lines/StepError.h"
#include "platform/Files.h"
#include "picture/Dxt.h"
#include "picture/LevelSource.h"
#include "picture/Pathmap.h"
#include "picture/Preview.h"
#include "picture/SearchMaps.h"
#include "picture/Terrain.h"

#include <cstring>

#define STB_DXT_IMPLEMENTATION
#include <stb_dxt.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>

using namespace tarvelon;

namespace {

// Builds a made-up level's terrain from a closed-form height function. In pathmaps mode it instead
// computes pathmaps from an existing level's heightmap and an addon's search maps. In terrain mode
// demoHeightmap samples demoHeight on a 512 x 512 grid, and that one heightmap feeds both the raw
// file and the DXT1 map picture. In pathmaps mode the addon and level folders are stacked into one
// source, from which the terrain settings, the heightmap and the search maps are read in that
// order. main picks the mode from the arguments and turns a StepError into exit code 1.
constexpr int worldSize = 2048;
constexpr int side = 512;  // heightmap samples, 4 m apart
// Shared by the sample encoding in demoHeightmap and the shading in inGameMap. A sample s stands
// for s * yScale / 256 height units, so the largest sample, 65535, is about 153.6.
constexpr double yScale = 0.6;
// Used only for the shading of inGameMap; the heightmap itself holds no water.
constexpr double waterLevel = 18;

double smoothstep(double from, double to, double v)
{
    // from may exceed to, and then the ramp runs downward: smoothstep(175, 140, v) is 1 for v <=
    // 140 and 0 for v >= 175. For v = 157.5, t = 0.5 and the result is 0.5.
    const double t = std::clamp((v - from) / (to - from), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// The demo's land: a sea in the south, a shore rising to a plateau in the north, a
// village in a dip, a mesa with cliffs in the middle and a lake in the west.
double demoHeight(double x, double z)
{
    // Far north, h equals this value: about 38 away from x = 950, 31 at x = 950 where the village
    // dip lies, and about 45 east of x = 1700.
    const double north = 38 - 7 * std::exp(-std::pow((x - 950) / 300, 2)) + 7 * smoothstep(1100, 1700, x);
    // South of z = 250 the height is 2, under the water level of 18. From z = 330 it is 22, and
    // between z = 450 and 1500 it blends toward north.
    double h = 2 + 20 * smoothstep(250, 330, z) + smoothstep(450, 1500, z) * (north - 22);
    const double mesa = std::hypot(x - 1150, z - 1050);
    // Adds the full 55 within 140 of (1150, 1050) and nothing beyond 175, so the rise over that
    // 35-unit band forms the cliffs.
    h += 55 * smoothstep(175, 140, mesa);
    const double lake = std::hypot(x - 560, z - 900);
    h -= 25 * smoothstep(150, 100, lake);
    return h;
}

picture::Heightmap demoHeightmap()
{
    picture::Heightmap map;
    map.side = side;
    map.samples.resize(std::size_t(side) * side);
    // 2048 / 512 = 4 units per sample; the column gives x and the row gives z.
    const double spacing = double(worldSize) / side;
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column)
            map.samples[std::size_t(row) * side + std::size_t(column)] = std::uint16_t(
                std::clamp(std::lround(demoHeight(column * spacing, row * spacing) * 256 / yScale), 0L, 65535L));
    return map;
}

std::string heightmapBytes(const picture::Heightmap& map)
{
    std::string out;
    for (const std::uint16_t s : map.samples)
        out += std::string{char(s & 0xFF), char(s >> 8)};
    return out;
}

// The hill-shaded terrain with the A-H / 1-8 grid, as DXT1.
std::string inGameMap(const picture::Heightmap& heights)
{
    picture::TerrainSettings settings;
    settings.yScale = yScale;
    settings.waterLevel = waterLevel;
    picture::Image image = picture::hillShade(heights, settings, worldSize);
    // Darkens every 64th row and column, which splits the 512 pixels into the 8 x 8 grid cells.
    // Only the first three channels are halved; p[3] is left as it is.
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            if (i % 64 == 0 || j % 64 == 0) {
                std::uint8_t* p = image.at(i, j);
                p[0] = std::uint8_t(p[0] / 2), p[1] = std::uint8_t(p[1] / 2), p[2] = std::uint8_t(p[2] / 2);
            }
    std::string out = "DDS ";
    const auto word = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(char(v >> (8 * i) & 0xFF));
    };
    // Header fields are written as little-endian 32-bit words in the DDS layout. With the magic
    // and the 44 and 40 zero bytes, the header totals 128 bytes.
    word(124), word(0x81007), word(side), word(side), word(0), word(0), word(1);
    out.append(44, '\0');
    word(32), word(4);
    out += "DXT1";
    out.append(40, '\0');
    std::uint8_t block[64];
    std::uint8_t packed[8];
    // 128 x 128 blocks of 4 x 4 pixels, in row order from the top. Each block compresses to 8
    // bytes, 131072 bytes in all after the header.
    for (int by = 0; by < side / 4; ++by)
        for (int bx = 0; bx < side / 4; ++bx) {
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    std::copy_n(image.at(bx * 4 + x, by * 4 + y), 4, block + 4 * (y * 4 + x));
            // An alpha argument of 0 gives the 8-byte colour-only block that the DXT1 header
            // promises.
            stb_compress_dxt_block(packed, block, 0, STB_DXT_HIGHQUAL);
            out.append(reinterpret_cast<const char*>(packed), 8);
        }
    return out;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    // Creates missing folders first, such as OUT/Textures.
    std::filesystem::create_directories(path.parent_path());
    platform::writeBytes(path.string(), bytes);
}

int terrain(const std::filesystem::path& out)
{
    const picture::Heightmap heights = demoHeightmap();
    writeFile(out / "Heightmap.raw", heightmapBytes(heights));
    writeFile(out / "Textures" / "InGameMap.dds", inGameMap(heights));
    return 0;
}

int pathmaps(const std::string& levelFolder, const std::string& addonFolder, const std::filesystem::path& out)
{
    // The addon's source gets the level's added below it. The settings, the heightmap and the
    // search maps are then all read through this combined source.
    picture::LevelSource level = picture::LevelSource::fromFolder(addonFolder);
    level.addBelow(picture::LevelSource::fromFolder(levelFolder));
    const picture::TerrainSettings settings = picture::readTerrainSettings(level);
    // Reads at most 64 MiB (64 << 20 bytes); an empty result is reported as a missing heightmap.
    const auto bytes = level.read(settings.heightmapFile, std::uint64_t(64) << 20);
    if (!bytes)
        throw StepError("The level has no heightmap \"" + settings.heightmapFile + "\".");
    const picture::Heightmap heights = picture::readHeightmap(*bytes, settings.heightmapFile);
    const picture::SearchMaps maps = picture::readSearchMaps(level);
    if (maps.maps.empty())
        throw StepError("The addon has no search maps (AIPathFinding.con).");
    std::filesystem::create_directories(out);
    for (const picture::SearchMap& map : maps.maps) {
        // Only level 0 is computed from the terrain; each higher level is derived from the one
        // before it by nextLevel.
        picture::Pathmap pathmap = picture::terrainPreview(heights, settings, settings.worldSize, map, 0);
        // With minLevel 1 and maxLevel 3, level 0 is computed but not written, levels 1 to 3 are
        // written, and nextLevel runs three times, never after the last level. If minLevel exceeds
        // maxLevel, nothing is written.
        for (int l = 0; l <= map.maxLevel; ++l) {
            if (l >= map.minLevel) {
                // For a map named X at level 2, the file is XLevel2Map.raw.
                const std::string name = map.name + "Level" + std::to_string(l) + "Map.raw";
                writeFile(out / name, picture::pathmapBytes(pathmap));
                std::cout << name << "\n";
            }
            if (l < map.maxLevel)
                pathmap = picture::nextLevel(pathmap);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string usage = "usage: tarvelon-demo terrain OUT | tarvelon-demo pathmaps LEVEL ADDON OUT\n";
    try {
        // Wrong arguments give exit code 2. Only StepError is caught here; other exceptions leave
        // main.
        const std::string mode = argc > 1 ? argv[1] : "";
        if (mode == "terrain" && argc == 3)
            return terrain(argv[2]);
        if (mode == "pathmaps" && argc == 5)
            return pathmaps(argv[2], argv[3], argv[4]);
        std::cerr << usage;
        return 2;
    } catch (const StepError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
