/*
 * Estimates a search map's pathmap from the heightmap alone. terrainPreview marks pixels blocked
 * by water depth or, on land maps, by slope, sampling heights bilinearly through heightAt. It then
 * grows a disc of brush margin from a copy of that result, so new margin never seeds more margin.
 * Last, it flood-fills from the spawn points and blocks every pixel the fill did not reach.
 */
#include "picture/Preview.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <deque>
#include <numbers>

namespace tarvelon::picture {

namespace {

constexpr int blockMetresBits = 6;  // 64 m blocks, as the game's level maps have

// Height in metres at world x, z, bilinear between samples; samples lie at
// (column * spacing, row * spacing).
double heightAt(const Heightmap& heights, double yScale, double spacing, double x, double z)
{
    const int n = heights.side;
    // Coordinates are clamped to the sample grid, so points past the edges take edge heights; this
    // lets the slope step reach outside the world.
    const double u = std::clamp(x / spacing, 0.0, double(n - 1)), v = std::clamp(z / spacing, 0.0, double(n - 1));
    // The cell's lower corner stops at n - 2 so c + 1 stays in range; at u = n - 1 exactly, c = n
    // - 2 and fu = 1, giving the last sample.
    const int c = std::min(int(u), n - 2 < 0 ? 0 : n - 2), r = std::min(int(v), n - 2 < 0 ? 0 : n - 2);
    const double fu = n > 1 ? u - c : 0, fv = n > 1 ? v - r : 0;
    const int c1 = std::min(c + 1, n - 1), r1 = std::min(r + 1, n - 1);
    const double h00 = heights.metres(c, r, yScale), h10 = heights.metres(c1, r, yScale);
    const double h01 = heights.metres(c, r1, yScale), h11 = heights.metres(c1, r1, yScale);
    return (h00 * (1 - fu) + h10 * fu) * (1 - fv) + (h01 * (1 - fu) + h11 * fu) * fv;
}

}  // namespace

int previewPixelBits(const Heightmap& heights, int worldSize)
{
    if (heights.side <= 0 || worldSize <= 0)
        return 0;
    // Rounds log2 of the spacing to the nearest whole: a 4096 m world on 1024 samples has 4 m
    // spacing, log2 2, so 2; spacing under 1 m gives 0.
    return std::max(0, int(std::floor(std::log2(double(worldSize) / heights.side) + 0.5)));
}

Pathmap terrainPreview(const Heightmap& heights, const TerrainSettings& settings, int worldSize,
                       const SearchMap& map, int pixelMetresBits)
{
    if (heights.side < 2 || worldSize < 64 || !std::has_single_bit(unsigned(worldSize)))
        return {};
    pixelMetresBits = std::clamp(pixelMetresBits, 0, blockMetresBits);
    // Blocks per side: 4096 m has 12 trailing zero bits, less 6 for 64 m blocks, so 64 blocks a
    // side.
    const int blocksBits = std::countr_zero(unsigned(worldSize)) - blockMetresBits;
    Pathmap result = Pathmap::sized(blocksBits, blocksBits, blockMetresBits, pixelMetresBits);
    const int n = result.width;
    const double pixel = result.pixelMetres();
    const double spacing = double(worldSize) / heights.side;
    // The slope limit as rise over run; clamping below 90 keeps the tangent finite, so 90 degrees
    // lets almost any slope pass.
    const double slopeLimit = std::tan(std::clamp(map.maxSlope, 0.0, 89.9) * std::numbers::pi / 180);

    // Terrain: water and slope.
    for (int r = 0; r < n; ++r) {
        const double z = (r + 0.5) * pixel;
        for (int c = 0; c < n; ++c) {
            const double x = (c + 0.5) * pixel;
            const double h = heightAt(heights, settings.yScale, spacing, x, z);
            const double depth = settings.waterLevel - h;
            bool blocked;
            if (map.waterGoing) {
                blocked = depth < map.waterDepth;
            } else {
                // Central differences one heightmap spacing apart give the gradient, whose length
                // is compared with the tangent of maxSlope.
                const double dx = (heightAt(heights, settings.yScale, spacing, x + spacing, z)
                                   - heightAt(heights, settings.yScale, spacing, x - spacing, z))
                    / (2 * spacing);
                const double dz = (heightAt(heights, settings.yScale, spacing, x, z + spacing)
                                   - heightAt(heights, settings.yScale, spacing, x, z - spacing))
                    / (2 * spacing);
                blocked = depth > map.waterDepth || std::sqrt(dx * dx + dz * dz) > slopeLimit;
            }
            if (blocked)
                result.setBlocked(c, r, true);
        }
    }

    // The brush: a disc of margin around each blocked pixel that borders a free one.
    const int radius = int(std::lround(map.brush / pixel));
    if (radius > 0) {
        const Pathmap terrain = result;
        // Outside the map counts as blocked, so a blocked pixel on the border is not an edge just
        // for lacking a neighbour there.
        const auto isBlocked = [&](int c, int r) { return c < 0 || r < 0 || c >= n || r >= n || terrain.blocked(c, r); };
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                if (!terrain.blocked(c, r)
                    || (isBlocked(c - 1, r) && isBlocked(c + 1, r) && isBlocked(c, r - 1) && isBlocked(c, r + 1)))
                    continue;
                for (int dr = -radius; dr <= radius; ++dr)
                    for (int dc = -radius; dc <= radius; ++dc)
                        if (dc * dc + dr * dr <= radius * radius && c + dc >= 0 && r + dr >= 0 && c + dc < n
                            && r + dr < n)
                            result.setBlocked(c + dc, r + dr, true);
            }
    }

    // Reachable from the spawn points, four neighbours a step.
    if (map.spawnPoints.empty())
        return result;
    // Reached pixels go in a bitset laid out like the pathmap's bits, so the final inversion works
    // word by word.
    std::vector<std::uint64_t> reached(result.bits.size(), 0);
    const std::size_t words = result.wordsPerRow();
    const auto mark = [&](int c, int r) {
        std::uint64_t& w = reached[std::size_t(r) * words + std::size_t(c) / 64];
        const std::uint64_t bit = std::uint64_t(1) << (c % 64);
        if (w & bit)
            return false;
        w |= bit;
        return true;
    };
    std::deque<std::pair<int, int>> queue;
    for (const auto& [x, z] : map.spawnPoints) {
        // A spawn point off the map or on a blocked pixel seeds nothing; a repeated point is
        // dropped by mark.
        const double c = std::floor(x / pixel), r = std::floor(z / pixel);
        if (c >= 0 && r >= 0 && c < n && r < n && !result.blocked(int(c), int(r)) && mark(int(c), int(r)))
            queue.emplace_back(int(c), int(r));
    }
    while (!queue.empty()) {
        const auto [c, r] = queue.front();
        queue.pop_front();
        for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int nc = c + dc, nr = r + dr;
            if (nc >= 0 && nr >= 0 && nc < n && nr < n && !result.blocked(nc, nr) && mark(nc, nr))
                queue.emplace_back(nc, nr);
        }
    }
    // Pixels blocked before were never marked, so inverting keeps them blocked and blocks every
    // unreached free pixel.
    for (std::size_t i = 0; i < result.bits.size(); ++i)
        result.bits[i] = ~reached[i];
    // Bits past the last column stay clear.
    if (n % 64 != 0)
        for (int r = 0; r < n; ++r)
            result.bits[std::size_t(r) * words + words - 1] &= (std::uint64_t(1) << (n % 64)) - 1;
    return result;
}

}  // namespace tarvelon::picture
