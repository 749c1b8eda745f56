#include "picture/LevelPicture.h"

#include "lines/LineList.h"
#include "lines/StepError.h"
#include "lines/Text.h"
#include "picture/Dds.h"
#include "picture/Tga.h"

#include <algorithm>
#include <optional>

namespace tarvelon::picture {

namespace {

// Larger files are no picture of a level (an 8192 x 8192 DXT5 with its mip levels is
// under 90 MB).
constexpr std::uint64_t pictureLimit = std::uint64_t(96) << 20;
constexpr std::uint64_t heightmapLimit = std::uint64_t(2) * maxHeightmapSide * maxHeightmapSide;
constexpr int tileMetres = 256;
constexpr std::uint32_t background = rgba(64, 64, 64);

// A DDS or TGA picture to be shown shownWidth pixels wide: a DDS shown at a quarter of
// its width or less comes as its blocks' means, all it needs of them.
Image readPicture(const LevelSource& level, const std::string& file, double shownWidth)
{
    if (lines::endsWithIgnoringCase(file, ".tga")) {
        const auto bytes = level.read(file, pictureLimit);
        return bytes ? readTga(*bytes, file) : Image();
    }
    // Only the level of the mip chain that is shown: for a tile, a sixteenth of its
    // width. A file without the chain gives its level 0, as its blocks' means when shown
    // at a quarter of its width or less.
    const auto head = level.read(file, pictureLimit, 0, ddsHeaderSize);
    if (!head)
        return {};
    const DdsHeader header = readDdsHeaderOnly(*head, file);
    const int shown = ddsLevelToShow(header, shownWidth, level.size(file).value_or(0));
    const DdsLevel at = ddsLevel(header, shown);
    const auto bytes = level.read(file, pictureLimit, at.offset, at.bytes);
    return readDdsLevel(*bytes, header, shown, file, at.width >= 4 * shownWidth);
}

// The first of base + each extension the level has.
std::string firstOf(const LevelSource& level, const std::string& base)
{
    for (const char* extension : {".dds", ".tga"})
        if (const std::string spelled = level.spelled(base + extension); !spelled.empty())
            return spelled;
    return {};
}

struct Frame {
    double worldSize;
    double scale;  // world units a pixel
    // World x, z (east, north) to picture pixels.
    Placement place(double minX, double minZ, double maxX, double maxZ) const
    {
        return {minX / scale, (worldSize - maxZ) / scale, maxX / scale, (worldSize - minZ) / scale};
    }
};

std::string twoDigits(int n)
{
    return (n < 10 ? "0" : "") + lines::formatInt(n);
}

}  // namespace

std::string kindName(PictureKind kind)
{
    switch (kind) {
    case PictureKind::InGameMap: return "in-game map";
    case PictureKind::ColourTiles: return "colour tiles";
    case PictureKind::Heightmap: return "heightmap";
    case PictureKind::Grid: break;
    }
    return "grid";
}

std::string caption(const LevelPicture& picture)
{
    switch (picture.kind) {
    case PictureKind::InGameMap: return "The level's in-game map (" + picture.file + ")";
    case PictureKind::ColourTiles: return "The level's colour tiles (" + picture.file + ")";
    case PictureKind::Heightmap: return "The level's heightmap, hill-shaded (" + picture.file + ")";
    case PictureKind::Grid: break;
    }
    return "No picture of the level: a grid in world units";
}

Image gridPicture()
{
    Image grid(frameSize, frameSize, rgba(206, 210, 196));
    constexpr int step = frameSize / 8;
    for (int i = step; i < frameSize; i += step)
        for (int j = 0; j < frameSize; ++j)
            for (std::uint8_t* p : {grid.at(i, j), grid.at(j, i)})
                p[0] = 150, p[1] = 156, p[2] = 140;
    return grid;
}

bool isPainted(const Image& map)
{
    if (map.empty())
        return false;
    std::size_t lit = 0;
    for (std::size_t i = 0; i < map.rgba.size(); i += 4)
        lit += std::max({map.rgba[i], map.rgba[i + 1], map.rgba[i + 2]}) > 40;
    // Grid lines and labels cover a few percent of a blank map.
    return lit * 100 >= (map.rgba.size() / 4) * 15;
}

LevelPicture levelPicture(const LevelSource& level, int frameWorldSize)
{
    LevelPicture result;
    if (frameWorldSize <= 0)
        return result;
    const TerrainSettings settings = readTerrainSettings(level);
    const double world = settings.worldSize > 0 ? settings.worldSize : frameWorldSize;
    const Frame frame{double(frameWorldSize), double(frameWorldSize) / frameSize};
    const auto passOver = [&](const StepError& e) { result.passedOver.push_back(e.what()); };

    // The heightmap, hill-shaded: a picture of its own and the ground under the others.
    std::optional<Image> shaded;
    const std::string heightmapFile = level.spelled(settings.heightmapFile);
    if (!heightmapFile.empty()) {
        try {
            if (const auto bytes = level.read(heightmapFile, heightmapLimit))
                shaded = hillShade(readHeightmap(*bytes, heightmapFile), settings, world);
        } catch (const StepError& e) {
            passOver(e);
        }
    }
    const auto ground = [&] {
        Image picture(frameSize, frameSize, background);
        if (shaded)
            drawScaled(picture, *shaded, frame.place(0, 0, world, world));
        return picture;
    };

    // (a) The in-game map, framing the combat area.
    if (const std::string file = firstOf(level, "Textures/InGameMap"); !file.empty()) {
        try {
            const CombatArea area = settings.combatAreaGiven ? settings.combatArea : CombatArea{0, 0, world, world};
            const Placement to = frame.place(area.minX, area.minZ, area.minX + area.sizeX, area.minZ + area.sizeZ);
            const Image map = readPicture(level, file, to.right - to.left);
            if (isPainted(map)) {
                result.image = ground();
                drawScaled(result.image, map, to);
                result.kind = PictureKind::InGameMap;
                result.file = file;
                return result;
            }
            result.passedOver.push_back("The in-game map \"" + file + "\" is blank (black but for its grid).");
        } catch (const StepError& e) {
            passOver(e);
        }
    }

    // (b) The colour tiles, each 256 m, the first row along z = 0; a tile's top row is
    // its south edge.
    if (!settings.textureBase.empty()) {
        const int tiles = std::clamp(int(world) / tileMetres, 1, 64);
        Image picture = ground();
        int drawn = 0;
        std::string first;
        for (int row = 0; row < tiles; ++row)
            for (int column = 0; column < tiles; ++column) {
                const std::string file
                    = firstOf(level, settings.textureBase + twoDigits(column) + "x" + twoDigits(row));
                if (file.empty())
                    continue;
                try {
                    const Placement to = frame.place(column * tileMetres, row * tileMetres, (column + 1) * tileMetres,
                                                     (row + 1) * tileMetres);
                    drawScaled(picture, readPicture(level, file, to.right - to.left), to, true);
                    ++drawn;
                    if (first.empty())
                        first = file;
                } catch (const StepError& e) {
                    passOver(e);
                }
            }
        if (drawn > 0) {
            result.image = std::move(picture);
            result.kind = PictureKind::ColourTiles;
            result.file = settings.textureBase + "*" + " (" + lines::formatInt(drawn) + " of "
                + lines::formatInt(tiles * tiles) + " tiles)";
            return result;
        }
    }

    // (c) The heightmap alone.
    if (shaded) {
        result.image = ground();
        result.kind = PictureKind::Heightmap;
        result.file = heightmapFile;
    }
    return result;
}

}  // namespace tarvelon::picture
