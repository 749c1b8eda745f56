#include "LargestAllocation.h"
#include "PictureFixtures.h"
#include "TestSupport.h"

#include "picture/Pathmap.h"
#include "picture/Preview.h"

#include <gtest/gtest.h>

using namespace tarvelon;
using namespace tarvelon::picturetest;
using testsupport::errorOf;

namespace {

std::string words(std::initializer_list<std::uint32_t> values)
{
    std::string out;
    for (const std::uint32_t v : values)
        putWord(out, v);
    return out;
}

// A 256 m world of 4 x 4 blocks of 64 m, pixels of 8 m (8 x 8 a block): block 0 free,
// block 1 blocked, block 2 with its own pixels (only its first pixel blocked), the rest
// free.
std::string smallPathmap()
{
    std::string out = words({2, 2, 6, 3, 0, 2, 0x00000000, 0xFFFFFFFF, 0, 1, 0xFFFFFFFF});
    out += std::string("\x01", 1) + std::string(7, '\0');
    for (int b = 3; b < 16; ++b)
        out += words({0});
    return out;
}

}  // namespace

TEST(Pathmaps, readsSpecialCellsAndPixelsRowsAlongNorth)
{
    const picture::Pathmap map = picture::readPathmap(smallPathmap(), "Tank0Level3Map.raw");
    EXPECT_EQ(map.width, 32);
    EXPECT_EQ(map.worldWidth(), 256);
    EXPECT_EQ(map.blockedCount(), 64u + 1u);
    EXPECT_TRUE(map.blocked(8, 0));    // block 1: the second along x, first row (south)
    EXPECT_TRUE(map.blocked(15, 7));
    EXPECT_TRUE(map.blocked(16, 0));   // block 2's first pixel
    EXPECT_FALSE(map.blocked(17, 0));
    EXPECT_FALSE(map.blocked(0, 8));   // block 4 starts the second row, to the north
    // A pixel of level L covers [c * 2^L, (c + 1) * 2^L).
    EXPECT_TRUE(map.blockedAt(64.0, 0.0));
    EXPECT_TRUE(map.blockedAt(135.9, 7.9));
    EXPECT_FALSE(map.blockedAt(136.0, 0.0));
    EXPECT_FALSE(map.blockedAt(-1.0, 0.0));

    // Written back block for block, and the next level is the OR below it.
    EXPECT_EQ(picture::pathmapBytes(map), smallPathmap());
    const picture::Pathmap next = picture::nextLevel(map);
    EXPECT_EQ(next.width, 16);
    EXPECT_EQ(next.pixelMetres(), 16);
    EXPECT_EQ(next.blockedCount(), 16u + 1u);
    EXPECT_TRUE(next.blocked(8, 0));
}

// Blocks smaller than a byte take a whole one; pixels of more than one bit are blocked
// only when every bit is set (the Info maps' 3).
TEST(Pathmaps, smallBlocksAndWidePixels)
{
    struct Case {
        const char* why;
        std::string file;
        std::vector<bool> blocked;  // (0, 0), (1, 0), (0, 1), (1, 1)
    };
    const Case cases[] = {
        {"2 x 2 one-bit pixels in a byte", words({0, 0, 1, 0, 0, 0, 0xFFFFFFFF}) + std::string("\x05", 1),
         {true, false, true, false}},
        {"2 x 2 two-bit pixels 3, 1, 2, 0", words({0, 0, 1, 0, 1, 0, 0xFFFFFFFF}) + std::string("\x27", 1),
         {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const picture::Pathmap map = picture::readPathmap(c.file, "Boat2Level5Map.raw");
        EXPECT_EQ((std::vector<bool>{map.blocked(0, 0), map.blocked(1, 0), map.blocked(0, 1), map.blocked(1, 1)}),
                  c.blocked);
    }
    EXPECT_EQ(picture::pathmapBytes(picture::readPathmap(cases[0].file, "p.raw")),
              words({0, 0, 1, 0, 0, 2, 0, 0xFFFFFFFF, 0xFFFFFFFF}) + "\x05");
}

TEST(Pathmaps, damagedOrMisfittingFilesAreNamedAndAllocateNoMoreThanTheyHold)
{
    const std::string good = smallPathmap();
    struct Case {
        const char* why;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"cut inside the header", good.substr(0, 10), "is damaged: it ends inside its header (10 bytes)"},
        {"2^30 blocks", words({15, 15, 6, 0, 0, 2, 0, 0xFFFFFFFF, 0}),
         "is damaged: it claims 2 special cells and 1073741824 blocks, more than its 36 bytes can hold"},
        {"2^32 special cells", words({0, 0, 6, 0, 0, 0xFFFFFFFF, 0}),
         "it claims 4294967295 special cells and 1 blocks, more than its 28 bytes can hold"},
        {"65536 pixels a side", words({10, 10, 6, 0, 0, 0}) + std::string(4u << 20, '\0'),
         "is damaged: it claims 65536 x 65536 pixels, more than 16384 a side"},
        {"header of no pathmap", words({2, 2, 3, 6, 0, 0}), "its header 2 2 3 6 0 describes no pathmap"},
        {"cut inside a block", words({0, 0, 6, 3, 0, 0, 0xFFFFFFFF}) + std::string(5, '\0'),
         "is damaged: it ends inside block 1 of 1"},
        {"cut before a block", good.substr(0, good.size() - 4), "is damaged: it ends before block 16 of 16"},
        {"bytes after the last block", good + "xy", "is damaged: 2 bytes follow its last block"},
        {"a special cell that is not there", words({0, 0, 6, 3, 0, 2, 0, 0xFFFFFFFF, 7}),
         "is damaged: block 1 of 1 names special cell 7, but there are 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string message;
        std::size_t largest = 0;
        {
            const LargestAllocation watch;
            message = errorOf([&] { picture::readPathmap(c.bytes, "Pathfinding/Tank0Level0Map.raw"); });
            largest = watch.bytes();
        }
        EXPECT_NE(message.find("Pathmap \"Pathfinding/Tank0Level0Map.raw\" "), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_LE(largest, c.bytes.size() + 4096);
    }

    const picture::Pathmap map = picture::readPathmap(good, "p.raw");
    EXPECT_EQ(errorOf([&] { picture::checkFitsWorld(map, 2048, "Pathfinding/Tank0Level3Map.raw"); }),
              "Pathmap \"Pathfinding/Tank0Level3Map.raw\" does not fit the world: it covers 256 x 256 m, the world "
              "is 2048 x 2048.");
    EXPECT_EQ(errorOf([&] { picture::checkFitsWorld(map, 256, "p.raw"); }), "no error");
}

TEST(Pathmaps, blockedLayerPutsTheNorthWestTopLeft)
{
    picture::Pathmap map = picture::Pathmap::sized(4, 4, 6, 0);  // a 1024 m world at 1 m
    for (int r = 1024 - 16; r < 1024; ++r)                      // the north-west corner
        for (int c = 0; c < 16; ++c)
            map.setBlocked(c, r, true);
    map.setBlocked(1023, 0, true);  // one pixel of the south-east corner
    const picture::Image layer = picture::blockedLayer(map, 1024, 0xFF000080u);
    EXPECT_EQ(layer.at(0, 0)[3], 0x80);
    EXPECT_EQ(layer.at(7, 7)[3], 0x80);
    EXPECT_EQ(layer.at(8, 8)[3], 0);
    EXPECT_EQ(layer.at(511, 0)[3], 0);
    // A quarter of the picture pixel's 2 x 2 pathmap pixels: a quarter of the alpha.
    EXPECT_EQ(layer.at(511, 511)[3], 0x20);
}

namespace {

// A 256 m world, heightmap of 64 samples (4 m): a flat plain at 20 m with a lake of
// 5 m depth in the west (columns 0-15) and a cliff wall rising to 100 m along column
// 40, which cuts off the east.
picture::Heightmap terrain(bool wallWithGap = false)
{
    const std::string bytes = picturetest::heightmap(64, [&](int column, int row) {
        if (column < 16)
            return std::uint16_t(5 * 256);
        if (column >= 40 && column < 42 && !(wallWithGap && row > 24 && row < 40))
            return std::uint16_t(100 * 256);
        return std::uint16_t(20 * 256);
    });
    return picture::readHeightmap(bytes, "Heightmap.raw");
}

}  // namespace

TEST(Previews, slopeWaterBrushAndReach)
{
    picture::TerrainSettings settings;
    settings.waterLevel = 10;
    const picture::Heightmap heights = terrain();
    picture::SearchMap tank;
    tank.name = "Tank0", tank.maxSlope = 25, tank.spawnPoints = {{100, 100}};
    picture::SearchMap boat;
    boat.name = "Boat2", boat.waterGoing = true, boat.waterDepth = 1.4, boat.spawnPoints = {{20, 100}};
    const auto blocked = [&](const picture::SearchMap& m, double x, double z, bool gap = false) {
        const picture::Pathmap p = picture::terrainPreview(gap ? terrain(true) : heights, settings, 256, m, 2);
        EXPECT_EQ(p.width, 64);
        return p.blockedAt(x, z);
    };
    EXPECT_TRUE(blocked(tank, 30, 100));    // the lake
    EXPECT_FALSE(blocked(tank, 100, 100));  // the plain
    EXPECT_TRUE(blocked(tank, 162, 100));   // the wall's slope
    EXPECT_TRUE(blocked(tank, 200, 100));   // beyond the wall: no way from the spawn
    EXPECT_FALSE(blocked(tank, 200, 100, true));  // a gap in the wall lets it through
    EXPECT_FALSE(blocked(boat, 30, 100));   // boats: the lake is theirs
    EXPECT_TRUE(blocked(boat, 100, 100));

    // The brush puts a margin around what is blocked: 8 m is two pixels here.
    EXPECT_FALSE(blocked(tank, 70, 100));
    tank.brush = 8;
    EXPECT_TRUE(blocked(tank, 70, 100));
    EXPECT_FALSE(blocked(tank, 80, 100));
    // A spawn point on a blocked pixel reaches nothing.
    tank.spawnPoints = {{30, 100}};
    EXPECT_TRUE(blocked(tank, 100, 100));
}
