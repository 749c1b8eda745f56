#pragma once

#include "picture/Image.h"
#include "picture/LevelSource.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A level's terrain as its scripts and its heightmap give it.
namespace tarvelon::picture {

// game.setActiveCombatArea minX minZ sizeX sizeZ, in world units.
struct CombatArea {
    double minX = 0, minZ = 0, sizeX = 0, sizeZ = 0;
};

struct TerrainSettings {
    // GeometryTemplate.worldSize (or Console.worldSize) of Init/Terrain.con; 0 when
    // no line gives one.
    int worldSize = 0;
    double yScale = 1;
    double waterLevel = 0;  // metres
    // Relative to the level: the heightmap (GeometryTemplate.file, else
    // "Heightmap.raw") and the colour tiles' base name (texBaseName, "" when none).
    std::string heightmapFile = "Heightmap.raw";
    std::string textureBase;
    // From Init.con; the whole world when it sets none.
    CombatArea combatArea;
    bool combatAreaGiven = false;
};

// Reads Init.con and Init/Terrain.con of the level (either may be missing).
TerrainSettings readTerrainSettings(const LevelSource& level);

// A game path "bf1942\levels\NAME\rest" as a path relative to the level ("rest");
// other paths as they stand, with "/" between folders.
std::string levelRelative(std::string_view gamePath);

// Heightmap.raw: N x N unsigned 16-bit little-endian samples, the first row the south
// edge (z = 0); N from the file's size.
struct Heightmap {
    int side = 0;
    std::vector<std::uint16_t> samples;  // row * side + column
    double metres(int column, int row, double yScale) const
    {
        return samples[std::size_t(row) * std::size_t(side) + std::size_t(column)] * yScale / 256.0;
    }
};

inline constexpr int maxHeightmapSide = 4096;

// StepError "Cannot read heightmap "name": ..." when the size is no square of 16-bit
// samples or the side is above maxHeightmapSide.
Heightmap readHeightmap(std::string_view bytes, const std::string& name);

// The terrain lit from the north-west, coloured by height, water below the water level
// tinted blue by its depth: side x side pixels, north up.
Image hillShade(const Heightmap& heights, const TerrainSettings& settings, double worldSize);

}  // namespace tarvelon::picture
