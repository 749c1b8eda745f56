#pragma once

#include "picture/Pathmap.h"
#include "picture/SearchMaps.h"
#include "picture/Terrain.h"

// What a search map's pathmap will roughly be, from the heightmap alone, before the game
// has computed the real one: objects (buildings, trees, walls) are not in it.
namespace tarvelon::picture {

// A land map is blocked where the slope is steeper than its maxSlope or the water deeper
// than its waterDepth; a water-going map where the water is shallower than its
// waterDepth. Then brush metres of margin go around every blocked pixel, and every free
// pixel that cannot be reached from the map's spawn points is blocked too (none when it
// has no spawn points). Pixels of 2^pixelMetresBits metres; the world must be a power of
// two of at least 64 metres, else the result is empty.
Pathmap terrainPreview(const Heightmap& heights, const TerrainSettings& settings, int worldSize,
                       const SearchMap& map, int pixelMetresBits);

// The pixel size that matches the heightmap's spacing: log2 of worldSize / side, at
// least 0.
int previewPixelBits(const Heightmap& heights, int worldSize);

}  // namespace tarvelon::picture
