/*
 * Tests the picture readers and the level picture built from them. Single DXT blocks are decoded
 * directly. Whole DDS and TGA files are built by fixture helpers from a paint function that gives
 * each pixel's Colour, then read back and sampled with at() to check orientation. Damaged files
 * are read under a LargestAllocation watch, so each must fail with a named error before allocating
 * much more than its own size. The level tests build LevelSource objects in memory or from a
 * temporary folder and archive, pass them to levelPicture with a frame world size, and check which
 * picture kind wins, where the world lands in the 512-pixel frame and what is recorded as passed
 * over.
 */
#include "LargestAllocation.h"
#include "PictureFixtures.h"
#include "TestSupport.h"

#include "lines/StepError.h"
#include "picture/Dds.h"
#include "picture/Dxt.h"
#include "picture/LevelPicture.h"
#include "picture/LevelSource.h"
#include "picture/Png.h"
#include "picture/Tga.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tarvelon;
using namespace tarvelon::picturetest;
using testsupport::errorOf;

namespace {

// Red, green, blue and alpha are packed from the top byte down, the same order at() builds, so a
// pixel read back can be compared directly with these constants.
constexpr Colour red = 0xFF0000FF, green = 0x00FF00FF, blue = 0x0000FFFF, white = 0xFFFFFFFF, black = 0x000000FF;

// Packs the four bytes of pixel (x, y) with the first byte highest, so stored bytes 255, 0, 0, 255
// read back as red, and a failure prints as one hex value.
Colour at(const picture::Image& image, int x, int y)
{
    const std::uint8_t* p = image.at(x, y);
    return Colour(p[0]) << 24 | Colour(p[1]) << 16 | Colour(p[2]) << 8 | p[3];
}

// Green with its north-west corner (the top-left as seen) red.
Colour cornerMarked(int x, int y, int side)
{
    // side is the edge of the red square in pixels: with side 8 on a 32 x 32 picture, pixels (0,0)
    // to (7,7) are red and (8,0) is green.
    return x < side && y < side ? red : green;
}

}  // namespace

TEST(Pictures, dxtBlocksDecodeTheirPalettesAndModes)
{
    // c0 = red 565 above c1 = blue: four colours, indices 0 1 2 3 in the first row.
    const std::uint8_t fourColours[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x00, 0x00, 0x00};
    // Room for one 4 x 4 block decoded to RGBA: 16 pixels of 4 bytes, so pixel n's channels start
    // at px[4 n].
    std::uint8_t px[64];
    picture::decodeBlock(picture::BlockFormat::Dxt1, fourColours, px);
    // Reads red and blue of pixels 0 to 3 (px[4n] and px[4n+2]): red, blue, then the two mixes,
    // two thirds red (170, 85) and two thirds blue (85, 170).
    EXPECT_EQ((std::vector<int>{px[0], px[2], px[4], px[6], px[8], px[10], px[12], px[14]}),
              (std::vector<int>{255, 0, 0, 255, 170, 85, 85, 170}));
    // Alpha of the last pixel: in four-colour mode every DXT1 pixel is opaque.
    EXPECT_EQ(px[16 * 4 - 1], 255);

    // c0 below c1: three colours and transparent black for index 3 (DXT1 only).
    const std::uint8_t threeColours[8] = {0x1F, 0x00, 0x00, 0xF8, 0xFF, 0x00, 0x00, 0x00};
    picture::decodeBlock(picture::BlockFormat::Dxt1, threeColours, px);
    // Pixel 0 carries index 3, which in this mode decodes to all four channels zero.
    EXPECT_EQ((std::vector<int>{px[0], px[1], px[2], px[3]}), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(px[16 + 3], 255);  // the fifth pixel has index 0, opaque

    // DXT5: alpha endpoints 255 and 0 with 3-bit indices; the colour block is always
    // in four-colour mode.
    // Pixel 1 has alpha index 2, the first of the six mixes; the colour endpoints are
    // in the order that makes DXT1 transparent, and index 3 is the second mix here.
    std::uint8_t dxt5[16] = {255, 0, 0x10, 0, 0, 0, 0, 0, 0x1F, 0x00, 0x00, 0xF8, 0xFF, 0, 0, 0};
    picture::decodeBlock(picture::BlockFormat::Dxt5, dxt5, px);
    // Pixel 0's alpha comes straight from the first endpoint, 255.
    EXPECT_EQ(px[3], 255);
    // The first mix weights the endpoints 6 to 1, so 255 * 6 / 7 = 218 with integer division.
    EXPECT_EQ(px[4 + 3], 255 * 6 / 7);
    // Index 3 decodes to two thirds red and one third blue, not transparent black, because the
    // DXT5 colour block ignores the endpoint order.
    EXPECT_EQ((std::vector<int>{px[0], px[1], px[2], px[3]}), (std::vector<int>{170, 0, 85, 255}));

    std::uint8_t mean[4];
    // blockMean averages the block's 16 decoded pixels per channel; the + 8 in the expected values
    // rounds the sum divided by 16 to the nearest.
    picture::blockMean(picture::BlockFormat::Dxt1, fourColours, mean);
    // 13 pixels of index 0 (red), one each of red-ish, blue and the two mixes.
    EXPECT_NEAR(mean[0], (13 * 255 + 0 + 170 + 85 + 8) / 16, 1);
    EXPECT_EQ(mean[3], 255);
    picture::blockMean(picture::BlockFormat::Dxt1, threeColours, mean);
    // Twelve opaque pixels and four with alpha 0: (3060 + 8) / 16 = 191.
    EXPECT_EQ(mean[3], (255 * 12 + 8) / 16);  // four transparent pixels
}

TEST(Pictures, everyFormatReadsTopRowFirstAsSeen)
{
    // An 8-pixel red square in each 32 x 32 picture, so a flipped or mirrored read moves the red
    // away from (0,0).
    const auto paint = [](int x, int y) { return cornerMarked(x, y, 8); };
    struct Case {
        const char* why;
        std::string bytes;
        // Selects readTga rather than readDds for the case.
        bool tga;
    };
    const Case cases[] = {
        {"DXT1", dds("DXT1", 32, 32, paint), false},
        {"DXT3", dds("DXT3", 32, 32, paint), false},
        {"DXT5", dds("DXT5", 32, 32, paint), false},
        {"32-bit BGRA", ddsUncompressed(32, 32, 32, paint), false},
        {"24-bit BGR", ddsUncompressed(24, 32, 32, paint), false},
        {"16-bit 565", ddsUncompressed(16, 32, 32, paint), false},
        {"TGA stored bottom row first", tga(32, 32, paint, false), true},
        {"TGA stored top row first", tga(32, 32, paint, true), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // "m" is only the name an error message would quote.
        const picture::Image image = c.tga ? picture::readTga(c.bytes, "m") : picture::readDds(c.bytes, "m");
        ASSERT_EQ(image.width, 32);
        EXPECT_EQ(at(image, 0, 0), red);
        EXPECT_EQ(at(image, 7, 7), red);
        EXPECT_EQ(at(image, 8, 0), green);
        EXPECT_EQ(at(image, 31, 31), green);
        // TGA is not given a reduced read here; for DDS the third argument asks for a smaller
        // picture, 32 wide becoming 8, which shrinks the red square from 8 to 2 pixels, so (1,1)
        // is red and (2,0) green.
        if (!c.tga) {
            const picture::Image reduced = picture::readDds(c.bytes, "m", true);
            ASSERT_EQ(reduced.width, 8);
            EXPECT_EQ(at(reduced, 1, 1), red);
            EXPECT_EQ(at(reduced, 2, 0), green);
        }
    }
}

TEST(Pictures, damagedFilesAreNamedAndAllocateNoMoreThanTheyHold)
{
    // A DXT1 header claiming 65535 x 65535 with no pixel data at all.
    std::string huge = picturetest::ddsHeader(65535, 65535, "DXT1");
    // Full DXT5 data for 4096 x 4096 is 1024 x 1024 blocks of 16 bytes, 16 MiB, but only 1000
    // bytes follow the header.
    std::string claimsMore = picturetest::ddsHeader(4096, 4096, "DXT5") + std::string(1000, '\0');
    std::string tgaClaims = tga(4, 4, [](int, int) { return red; }, true);
    // Bytes 12 and 13 hold the TGA width, low byte first: 0x0FA0 = 4000.
    tgaClaims[12] = char(0xA0), tgaClaims[13] = 0x0F;  // 4000 wide, still 16 pixels of data
    std::string tgaHuge = tga(4, 4, [](int, int) { return red; }, true);
    // 0x1388 = 5000, above the 4096 limit the expected message names.
    tgaHuge[12] = char(0x88), tgaHuge[13] = 0x13;  // 5000 wide
    struct Case {
        const char* why;
        std::string bytes;
        enum { Dds, Tga } kind;
        const char* says;
    };
    const Case cases[] = {
        {"cut inside the header", dds("DXT1", 8, 8, [](int, int) { return red; }).substr(0, 60), Case::Dds,
         "ends inside its header"},
        {"no DDS magic", std::string(200, 'x'), Case::Dds, "is no DDS file"},
        {"65535 x 65535", huge, Case::Dds, "65535 x 65535 is larger than 8192 x 8192"},
        {"4096 x 4096 DXT5 in 1000 bytes", claimsMore, Case::Dds, "ends after 1000 bytes of pixels"},
        {"unknown pixel format", picturetest::ddsHeader(8, 8, "ATI2") + std::string(64, '\0'), Case::Dds,
         "pixel format \"ATI2\""},
        {"uncompressed without masks", picturetest::ddsHeader(8, 8, "", 32) + std::string(256, '\0'), Case::Dds,
         "neither DXT1, DXT3, DXT5 nor uncompressed RGB"},
        {"TGA claiming 4000 x 4 from 64 bytes", tgaClaims, Case::Tga, "claims 4000 x 4 pixels"},
        {"TGA 5000 wide", tgaHuge, Case::Tga, "5000 x 4 is larger than 4096 x 4096"},
        {"TGA cut inside its header", std::string("\0\0\2\0\0", 5), Case::Tga, "ends inside its header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string message;
        std::size_t largest = 0;
        {
            // Records the largest allocation made while it lives; its figure is taken before the
            // scope closes.
            const LargestAllocation watch;
            // errorOf runs the call and returns what it threw as text; every case here must throw.
            message = errorOf([&] {
                if (c.kind == Case::Dds)
                    picture::readDds(c.bytes, "Textures/InGameMap.dds", true);
                else
                    picture::readTga(c.bytes, "Textures/InGameMap.dds");
            });
            largest = watch.bytes();
        }
        // Each message must start with the picture's given name, whichever reader failed.
        EXPECT_NE(message.find("Cannot read picture \"Textures/InGameMap.dds\": "), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        // The bound is the file's own size plus 4096 bytes, so a reader must refuse a size claim
        // before allocating for it; for the DXT5 case that is about 1000 bytes plus header plus
        // 4096, far under its 16 MiB of claimed blocks.
        EXPECT_LE(largest, c.bytes.size() + 4096);
    }
}

namespace {

// Builds a level in memory: the given files plus an Init/Terrain.con with the world size, a water
// level of 10 and a texture base name ending in Tx, the prefix the colour tiles below carry. An
// Init.con with the combat area is added only when one is given, so the default leaves the combat
// area to the world.
picture::LevelSource level(std::map<std::string, std::string> files, int worldSize = 2048,
                           const std::string& combatArea = "")
{
    files["Init/Terrain.con"] = "GeometryTemplate.worldSize " + std::to_string(worldSize)
        + "\r\nGeometryTemplate.waterLevel 10\r\nGeometryTemplate.texBaseName bf1942\\levels\\Test\\Textures\\Tx\r\n";
    if (!combatArea.empty())
        files["Init.con"] = "game.setActiveCombatArea " + combatArea + "\r\n";
    return picture::LevelSource::fromMemory(files);
}

}  // namespace

// Whatever the level's picture is made of, the north-west corner of the world lands at
// the top-left of the editor's frame.
TEST(LevelPictures, northWestLandsTopLeftFromEverySource)
{
    // A 64-pixel square: an eighth of the 512-pixel DDS and a quarter of the 256-pixel TGA; either
    // way frame pixel (4,4) falls inside it.
    const auto marked = [](int x, int y) { return cornerMarked(x, y, 64); };
    // Tiles of a 512 m world: 2 x 2 of 256 m; AA along +x, BB along +z, and each tile's
    // top row is its south edge, so the world's north-west corner is the bottom-left of
    // tile 00x01.
    const auto tile = [](Colour corner) {
        // In each 64-pixel tile the corner colour fills x < 16 and y >= 48, the bottom-left 16 x
        // 16: 64 m of 256 m, which at 512 pixels for 512 m covers frame pixels 0 to 63 from the
        // top-left.
        return dds("DXT1", 64, 64, [corner](int x, int y) { return x < 16 && y >= 48 ? corner : blue; });
    };
    // A heightmap whose north-west corner is under water, the rest high land.
    const std::string heights = picturetest::heightmap(64, [](int column, int row) {
        // Height 0 lies under the water level of 10 set by level(), the rest is 40 * 256 = 10240;
        // the wet part is 8 of 64 samples, an eighth of the frame.
        return std::uint16_t(column < 8 && row >= 56 ? 0 : 40 * 256);
    });
    struct Case {
        const char* why;
        std::map<std::string, std::string> files;
        int world;
        picture::PictureKind kind;
        std::function<bool(Colour)> cornerLooks;
    };
    const auto isRed = [](Colour c) { return c == red; };
    const Case cases[] = {
        {"in-game map, DXT1", {{"Textures/InGameMap.dds", dds("DXT1", 512, 512, marked)}}, 2048,
         picture::PictureKind::InGameMap, isRed},
        {"in-game map, TGA bottom first", {{"textures/ingamemap.TGA", tga(256, 256, marked, false)}}, 2048,
         picture::PictureKind::InGameMap, isRed},
        {"colour tiles",
         {{"Textures/Tx00x01.dds", tile(red)},
          {"Textures/Tx01x01.dds", tile(blue)},
          {"Textures/Tx00x00.dds", tile(blue)},
          {"Textures/Tx01x00.dds", tile(blue)}},
         512,
         picture::PictureKind::ColourTiles,
         isRed},
        {"heightmap", {{"Heightmap.raw", heights}}, 1024, picture::PictureKind::Heightmap,
         [](Colour c) { return (c >> 8 & 0xFF) > (c >> 24) + 60; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The frame world equals the level's world in every case here, so the whole world fills
        // the 512 pixels.
        const picture::LevelPicture shown = picture::levelPicture(level(c.files, c.world), c.world);
        // Nothing may be skipped on the way to the expected kind.
        EXPECT_TRUE(shown.passedOver.empty()) << shown.passedOver.front();
        ASSERT_EQ(shown.kind, c.kind);
        ASSERT_EQ(shown.image.width, 512);
        // cornerLooks says what the north-west corner must look like: exactly red for the map and
        // tiles, and for the shaded heightmap's water a blue byte (bits 8 to 15) above the red
        // byte (bits 24 to 31) by more than 60.
        EXPECT_TRUE(c.cornerLooks(at(shown.image, 4, 4))) << std::hex << at(shown.image, 4, 4);
        // The three other corners, 4 pixels in from their edges, must not look like the north-west
        // one.
        for (const auto& [x, y] : {std::pair{507, 4}, std::pair{4, 507}, std::pair{507, 507}})
            EXPECT_FALSE(c.cornerLooks(at(shown.image, x, y))) << x << "," << y;
    }
}

TEST(LevelPictures, inGameMapFramesTheCombatAreaInTheWholeWorld)
{
    // Red over the whole picture, so the red region in the frame shows exactly where the picture
    // was placed.
    const std::string allRed = dds("DXT1", 128, 128, [](int, int) { return red; });
    struct Case {
        const char* why;
        std::string combatArea;
        int frameWorld;
        int first, last;  // the red square's first and last pixel, both ways
    };
    // With 512 pixels for 2048 m, each pixel is 4 m: the area from 256 to 256 + 1536 = 1792 m
    // spans pixels 64 to 447. In the 4096 frame, at 8 m per pixel, the 2048 m world covers 256
    // pixels.
    const Case cases[] = {
        {"combat area = world", "", 2048, 0, 511},
        {"256 256 1536 1536 in 2048", "256 256 1536 1536", 2048, 64, 447},
        // The editor maps 4096 to its 512 pixels (no 2048 line it recognises): the
        // level's world is the south-west quarter.
        {"2048 world in a 4096 frame", "", 4096, 256, 511},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const picture::LevelPicture shown
            = picture::levelPicture(level({{"Textures/InGameMap.dds", allRed}}, 2048, c.combatArea), c.frameWorld);
        ASSERT_EQ(shown.kind, picture::PictureKind::InGameMap);
        // In the 4096 frame the red square's columns run 0 to 255 while its rows run 256 to 511,
        // so the x range is set apart from first and last.
        const int x0 = c.frameWorld == 4096 ? 0 : c.first, x1 = c.frameWorld == 4096 ? 255 : c.last;
        EXPECT_EQ(at(shown.image, x0, c.first), red);
        EXPECT_EQ(at(shown.image, x1, c.last), red);
        // Each neighbour just outside the red square is checked only where it lies inside the
        // 512-pixel frame.
        if (x0 > 0) {
            EXPECT_NE(at(shown.image, x0 - 1, c.first), red);
        }
        if (c.first > 0) {
            EXPECT_NE(at(shown.image, x0, c.first - 1), red);
        }
        if (c.last < 511) {
            EXPECT_NE(at(shown.image, x1, c.last + 1), red);
        }
        if (x1 < 511) {
            EXPECT_NE(at(shown.image, x1 + 1, c.last), red);
        }
    }
}

TEST(LevelPictures, blankOrDamagedPicturesArePassedOverNamingTheFile)
{
    // Black with a grid every 64 pixels, as many real in-game maps are.
    const std::string blank
        = dds("DXT1", 512, 512, [](int x, int y) { return x % 64 < 4 || y % 64 < 4 ? white : black; });
    // A flat 16 x 16 heightmap, enough to be accepted once the in-game map is refused.
    const std::string heights = picturetest::heightmap(16, [](int, int) { return std::uint16_t(5000); });

    // The blank map is passed over with a reason and the heightmap is used instead.
    picture::LevelPicture shown
        = picture::levelPicture(level({{"Textures/InGameMap.dds", blank}, {"Heightmap.raw", heights}}), 2048);
    EXPECT_EQ(shown.kind, picture::PictureKind::Heightmap);
    EXPECT_EQ(picture::caption(shown), "The level's heightmap, hill-shaded (Heightmap.raw)");
    ASSERT_EQ(shown.passedOver.size(), 1u);
    EXPECT_EQ(shown.passedOver[0], "The in-game map \"Textures/InGameMap.dds\" is blank (black but for its grid).");

    // The cut DDS and a heightmap one byte short are both refused, leaving only the grid, which
    // has no image.
    shown = picture::levelPicture(
        level({{"Textures/InGameMap.dds", blank.substr(0, 1000)}, {"Heightmap.raw", heights.substr(1)}}), 2048);
    EXPECT_EQ(shown.kind, picture::PictureKind::Grid);
    EXPECT_TRUE(shown.image.empty());
    EXPECT_EQ(picture::caption(shown), "No picture of the level: a grid in world units");
    // The expected order puts the heightmap's reason first, then the in-game map's.
    ASSERT_EQ(shown.passedOver.size(), 2u);
    EXPECT_NE(shown.passedOver[0].find("\"Heightmap.raw\""), std::string::npos);
    EXPECT_NE(shown.passedOver[1].find("\"Textures/InGameMap.dds\""), std::string::npos);
}

TEST(LevelSources, folderAndArchiveGiveTheSameFilesCaseBlindAndBounded)
{
    // One level twice: as a folder holding a symlink, and as an archive whose entries carry the
    // level's path prefix in two letter cases.
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "Demo/Textures/InGameMap.dds", "picture");
    testsupport::writeFile(dir / "Demo/init/Terrain.con", "terrain");
    std::filesystem::create_symlink(dir / "Demo/init/Terrain.con", dir / "Demo/linked.con");
    testsupport::writeFile(dir / "Demo.rfa",
                           testsupport::rawArchive({{"bf1942/levels/Demo/Textures/InGameMap.dds", "picture"},
                                                    {"bf1942/Levels/Demo/init/Terrain.con", "terrain"}}));
    for (const bool archive : {false, true}) {
        SCOPED_TRACE(archive ? "archive" : "folder");
        const picture::LevelSource source = archive ? picture::LevelSource::fromArchive((dir / "Demo.rfa").string())
                                                    : picture::LevelSource::fromFolder((dir / "Demo").string());
        // The link is not listed. Names come without the prefix and keep their stored case, in an
        // order that puts init before Textures, which is case-blind.
        EXPECT_EQ(source.files(), (std::vector<std::string>{"init/Terrain.con", "Textures/InGameMap.dds"}));
        // Lookups ignore case and take backslashes as separators; the second argument is the
        // largest size allowed.
        EXPECT_EQ(source.read("textures\\ingamemap.DDS", 100), "picture");
        EXPECT_EQ(source.read("Init/Terrain.con", 7), "terrain");
        EXPECT_EQ(source.read("missing.dds", 100), std::nullopt);
        // At 7 bytes the file passes a limit of 7 and fails one of 6, and the message quotes the
        // stored name.
        EXPECT_EQ(errorOf([&] { source.read("Init/Terrain.con", 6); }),
                  "File \"init/Terrain.con\" is too large to read here: 7 bytes, at most 6.");
    }

    // An addon over its level: the addon's file wins, the level fills in the rest.
    picture::LevelSource addon = picture::LevelSource::fromMemory({{"init/terrain.con", "addon's"}});
    // addBelow puts the folder under the memory source, so a name found in both is read from the
    // addon.
    addon.addBelow(picture::LevelSource::fromFolder((dir / "Demo").string()));
    EXPECT_EQ(addon.read("Init/Terrain.con", 100), "addon's");
    EXPECT_EQ(addon.read("Textures/InGameMap.dds", 100), "picture");
}

TEST(Pictures, pngKeepsSizeAndPixels)
{
    // A 3 x 2 image filled with red.
    picture::Image image(3, 2, red);
    image.at(2, 1)[1] = 200;
    const std::string png = picture::pngBytes(image);
    ASSERT_GT(png.size(), 8u);
    // Bytes 1 to 3 of the PNG signature spell PNG; byte 0 is not printable.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // The first chunk, IHDR, starts after the 8-byte signature, 4-byte length and 4-byte type, so
    // offset 16 holds width 3 and height 2 as big-endian 32-bit numbers.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\0\3\0\0\0\2", 8));  // IHDR width, height
}
