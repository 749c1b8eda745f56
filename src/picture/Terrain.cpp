/*
 * Reads a level's terrain. readTerrainSettings scans Init/Terrain.con for world size, height
 * scale, water level, heightmap and texture names, then Init.con for the combat area.
 * readHeightmap turns raw little-endian 16-bit samples into a square grid, and hillShade colours
 * that grid into a lit relief picture. Game paths pass through levelRelative to become
 * level-relative.
 */
#include "picture/Terrain.h"

#include "level/ConsoleScript.h"
#include "lines/LineList.h"
#include "lines/StepError.h"
#include "lines/Text.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace tarvelon::picture {

namespace {

// Scripts are small; a larger one is not the terrain script of a level.
constexpr std::uint64_t scriptLimit = std::uint64_t(4) << 20;

std::optional<double> number(const std::vector<std::string>& args, std::size_t i)
{
    return i < args.size() ? lines::toNumber(args[i]) : std::nullopt;
}

// Calls onCommand for each command with its arguments split; when the read returns nothing, no
// calls are made and the settings keep their defaults.
void forEachCommand(const LevelSource& level, std::string_view file,
                    const std::function<void(std::string_view word, const std::vector<std::string>& args)>& onCommand)
{
    const auto bytes = level.read(file, scriptLimit);
    if (!bytes)
        return;
    level::forEachCommand(*bytes, [&](const level::CommandView& c) {
        onCommand(c.word, level::splitArguments(c.argumentText));
    });
}

}  // namespace

std::string levelRelative(std::string_view gamePath)
{
    std::string path = LevelSource::normalised(gamePath);
    constexpr std::string_view levels = "bf1942/levels/";
    // Strips "bf1942/levels/<level>/" ignoring case: "bf1942/levels/Foo/Textures/x" becomes
    // "Textures/x"; a path with no slash after the level's folder becomes empty.
    if (path.size() > levels.size() && lines::equalsIgnoringCase(std::string_view(path).substr(0, levels.size()), levels)) {
        const std::size_t slash = path.find('/', levels.size());
        path = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    }
    return path;
}

TerrainSettings readTerrainSettings(const LevelSource& level)
{
    TerrainSettings settings;
    forEachCommand(level, "Init/Terrain.con", [&](std::string_view word, const std::vector<std::string>& args) {
        if (level::isWord(word, "GeometryTemplate.worldSize") || level::isWord(word, "Console.worldSize")) {
            // Sizes outside 64 to 65536 or with fractions are ignored; a later valid line replaces
            // an earlier one.
            if (const auto size = number(args, 0); size && *size >= 64 && *size <= 65536 && *size == std::floor(*size))
                settings.worldSize = int(*size);
        } else if (level::isWord(word, "GeometryTemplate.yScale")) {
            if (const auto y = number(args, 0); y && *y > 0 && *y < 1000)
                settings.yScale = *y;
        } else if (level::isWord(word, "GeometryTemplate.waterLevel")) {
            if (const auto w = number(args, 0))
                settings.waterLevel = *w;
        } else if (level::isWord(word, "GeometryTemplate.file") && !args.empty()) {
            std::string file = levelRelative(args[0]);
            // A name without an extension gets ".raw": "Heightmap" becomes "Heightmap.raw"; an
            // empty path leaves heightmapFile as it was.
            if (!file.empty() && lines::fileName(file).find('.') == std::string::npos)
                file += ".raw";
            if (!file.empty())
                settings.heightmapFile = file;
        } else if (level::isWord(word, "GeometryTemplate.texBaseName") && !args.empty()) {
            settings.textureBase = levelRelative(args[0]);
        }
    });
    forEachCommand(level, "Init.con", [&](std::string_view word, const std::vector<std::string>& args) {
        if (!level::isWord(word, "game.setActiveCombatArea"))
            return;
        const auto x = number(args, 0), z = number(args, 1), w = number(args, 2), h = number(args, 3);
        if (x && z && w && h && *w > 0 && *h > 0) {
            settings.combatArea = {*x, *z, *w, *h};
            settings.combatAreaGiven = true;
        }
    });
    // With no combat area line, the whole world is used, but only when a positive world size was
    // read.
    if (!settings.combatAreaGiven && settings.worldSize > 0)
        settings.combatArea = {0, 0, double(settings.worldSize), double(settings.worldSize)};
    return settings;
}

Heightmap readHeightmap(std::string_view bytes, const std::string& name)
{
    const std::uint64_t samples = bytes.size() / 2;
    // The side is the rounded square root, checked by squaring: 1025 x 1025 samples are 2101250
    // bytes.
    const auto side = std::uint64_t(std::llround(std::sqrt(double(samples))));
    if (bytes.size() % 2 != 0 || samples == 0 || side * side != samples)
        throw StepError("Cannot read heightmap \"" + name + "\": its " + lines::formatInt(std::int64_t(bytes.size()))
                        + " bytes are no square of 16-bit samples.");
    if (side > std::uint64_t(maxHeightmapSide))
        throw StepError("Cannot read heightmap \"" + name + "\": its side of " + lines::formatInt(std::int64_t(side))
                        + " samples is more than " + lines::formatInt(maxHeightmapSide) + ".");
    Heightmap map;
    map.side = int(side);
    map.samples.resize(std::size_t(samples));
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (std::size_t i = 0; i < map.samples.size(); ++i)
        map.samples[i] = std::uint16_t(p[2 * i] | p[2 * i + 1] << 8);
    return map;
}

Image hillShade(const Heightmap& heights, const TerrainSettings& settings, double worldSize)
{
    const int n = heights.side;
    Image image(n, n);
    if (n == 0)
        return image;
    // Without a world size, 4 m a sample is assumed for the slopes.
    const double spacing = worldSize > 0 ? worldSize / n : 4.0;
    const auto h = [&](int c, int r) {
        return heights.metres(std::clamp(c, 0, n - 1), std::clamp(r, 0, n - 1), settings.yScale);
    };
    double lowest = h(0, 0), highest = lowest;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            lowest = std::min(lowest, h(c, r));
            highest = std::max(highest, h(c, r));
        }
    // The colour ramp starts at the water line, or at the lowest ground when all lies above water;
    // range is at least 1 m so flat maps don't divide by zero.
    const double land = std::max(settings.waterLevel, lowest);
    const double range = std::max(1.0, highest - land);
    // Light from the north-west, 45 degrees up; x east, z north, y up.
    const double lx = -0.5, lz = 0.5, ly = std::sqrt(0.5);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const double here = h(c, r);
            const double dx = (h(c + 1, r) - h(c - 1, r)) / (2 * spacing);
            const double dz = (h(c, r + 1) - h(c, r - 1)) / (2 * spacing);
            const double length = std::sqrt(dx * dx + dz * dz + 1);
            // The light vector has length 1; its dot with the normal (-dx, 1, -dz), divided by the
            // normal's length, is the cosine of the light's angle, clamped so faces turned away
            // are unlit.
            const double light = std::clamp((-dx * lx - dz * lz + ly) / length, 0.0, 1.0);
            // Shading spans 0.35 to 1, so unlit slopes keep some colour; water is left unshaded.
            const double shade = 0.35 + 0.65 * light;
            double red, green, blue;
            if (here <= settings.waterLevel) {
                // Water darkens with depth, reaching its darkest at 10 m.
                const double depth = std::clamp((settings.waterLevel - here) / 10.0, 0.0, 1.0);
                red = 70 - 40 * depth, green = 120 - 50 * depth, blue = 190 - 40 * depth;
            } else {
                // Lowland green, then brown, then grey rock.
                const double t = std::clamp((here - land) / range, 0.0, 1.0);
                // At t = 0 the colour is (96, 140, 70), at 0.5 (160, 120, 80), at 1 grey (150,
                // 150, 150); both halves meet at 0.5.
                red = t < 0.5 ? 96 + t * 2 * 64 : 160 - (t - 0.5) * 2 * 10;
                green = t < 0.5 ? 140 - t * 2 * 20 : 120 + (t - 0.5) * 2 * 30;
                blue = t < 0.5 ? 70 + t * 2 * 10 : 80 + (t - 0.5) * 2 * 70;
                red *= shade, green *= shade, blue *= shade;
            }
            // Row 0 of the heightmap is the south edge: drawn at the bottom.
            std::uint8_t* out = image.at(c, n - 1 - r);
            out[0] = std::uint8_t(std::clamp(red, 0.0, 255.0));
            out[1] = std::uint8_t(std::clamp(green, 0.0, 255.0));
            out[2] = std::uint8_t(std::clamp(blue, 0.0, 255.0));
            out[3] = 255;
        }
    }
    return image;
}

}  // namespace tarvelon::picture
