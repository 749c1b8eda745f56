#pragma once

#include "picture/Image.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The pathmaps the game computes for each search map (Pathfinding/<map>Level<L>Map.raw):
// which pixels of the world a kind of unit cannot enter.
namespace tarvelon::picture {

struct Pathmap {
    // The header's fields: blocks per side as powers of two, a block's and a pixel's
    // side in metres as powers of two (the pixel's is the pyramid level), bits a pixel
    // as a power of two.
    int blocksXBits = 0, blocksZBits = 0;
    int blockMetresBits = 0, pixelMetresBits = 0;
    int bitsExp = 0;

    int width = 0, height = 0;  // pixels; row 0 is the south edge (z = 0)
    // One bit a pixel, set where blocked (every bit of the pixel's value set).
    std::vector<std::uint64_t> bits;

    int blockSide() const { return 1 << (blockMetresBits - pixelMetresBits); }
    double pixelMetres() const { return double(1 << pixelMetresBits); }
    // The world the map covers, in metres a side.
    std::int64_t worldWidth() const { return std::int64_t(1) << (blocksXBits + blockMetresBits); }
    std::int64_t worldHeight() const { return std::int64_t(1) << (blocksZBits + blockMetresBits); }
    std::size_t wordsPerRow() const { return (std::size_t(width) + 63) / 64; }

    bool blocked(int column, int row) const
    {
        return bits[std::size_t(row) * wordsPerRow() + std::size_t(column) / 64] >> (column % 64) & 1;
    }
    void setBlocked(int column, int row, bool value);
    // Blocks count pixels of row from column on.
    void setBlockedRun(int column, int row, int count);
    // The pixel holding world x, z (east, north); false outside the map.
    bool blockedAt(double x, double z) const;
    std::size_t blockedCount() const;

    // An empty (all free) map of the given header, for writers.
    static Pathmap sized(int blocksXBits, int blocksZBits, int blockMetresBits, int pixelMetresBits);
};

// Pixels more than this a side are refused (a world of 16384 m at 1 m pixels).
inline constexpr int maxPathmapSide = 16384;

// StepError "Pathmap "name" is damaged: ..." for a file that ends before its records
// end, goes on after them, or claims more blocks or pixels than it can hold. A block's
// pixels fill whole bytes, the last one padded (a block of 2 x 2 one-bit pixels takes a
// byte).
// Without pixels only the file is checked: the map comes with its header's fields and
// no pixels.
Pathmap readPathmap(std::string_view bytes, const std::string& name, bool pixels = true);

// StepError "Pathmap "name" does not fit the world: ..." unless the map covers the
// world of worldSize metres a side.
void checkFitsWorld(const Pathmap& map, int worldSize, const std::string& name);

// The file the game would write for map: all-free and all-blocked blocks as the two
// special cells, every other block with its pixels.
std::string pathmapBytes(const Pathmap& map);

// The next pyramid level: each pixel blocked where any of the 2 x 2 below it is.
Pathmap nextLevel(const Pathmap& map);

// The blocked pixels over the editor's picture (the world of worldSize metres on
// frameSize pixels, north up): colour where blocked, its alpha scaled by the share of
// blocked pathmap pixels under each picture pixel; transparent elsewhere.
Image blockedLayer(const Pathmap& map, double worldSize, std::uint32_t colour);

// "Tank0" and 0 -> "Pathfinding/Tank0Level0Map.raw"
std::string pathmapFile(std::string_view mapName, int level);

}  // namespace tarvelon::picture
