/*
 * Tests how spawn scripts yield positions. spawnPositionsFrom reads raw bytes line by line. It
 * keeps x and z of each valid Object.absolutePosition line and records malformed ones as left out,
 * with file and line. readSpawnPositions finds the file whatever the letter case of its folder and
 * name, and reports a missing file as an error.
 */
#include "level/SpawnPositions.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace tarvelon;
using level::Place;

TEST(SpawnPositions, positionLinesOfARealSpawnScript)
{
    // What real spawn scripts hold: lower-case key words, leading tabs, double and
    // trailing blanks, a value given through a variable, comments mentioning positions.
    const std::string bytes = "rem Object.absolutePosition 9/9/9 (old place)\r\n"  // 1
                              "Object.create SoldierSpawn_1\r\n"                   // 2
                              "Object.absolutePosition 1024.5/37.2/2048.75\r\n"    // 3
                              "\tobject.absoluteposition  300/6/400 \r\n"          // 4
                              "Object.absolutePosition v_arg1/10/20\r\n"           // 5
                              "beginrem\r\n"                                       // 6
                              "Object.absolutePosition 5/5/5\r\n"                  // 7
                              "endrem\r\n"                                         // 8
                              "  Object.absolutePosition 1 / 2 / 3  \r\n"          // 9
                              "Object.absolutePosition 7/8\r\n"                    // 10
                              "Object.absolutePosition\r\n"                        // 11
                              "Object.absolutePosition -3,5/0/12\r\n"              // 12
                              "Object.absolutePosition 1/2/3/4\r\n"                // 13
                              "Object.absoluteRotation 1/2/3\r\n"                  // 14
                              "Object.absolutePosition 100/5/200";                 // 15
    // The file name is only recorded in each result; the bytes are parsed as given.
    const level::SpawnPositions spawns = level::spawnPositionsFrom("s.con", bytes);

    std::vector<std::pair<std::size_t, std::string>> points;
    for (const auto& position : spawns.positions) {
        EXPECT_EQ(position.where.file, "s.con");
        points.emplace_back(position.where.line, position.point());
    }
    const std::vector<std::pair<std::size_t, std::string>> expected = {
        {3, "1024.5/2048.75"}, {4, "300/400"}, {9, "1/3"}, {13, "1/3"}, {15, "100/200"},
    };
    EXPECT_EQ(points, expected);

    std::vector<std::size_t> leftOut;
    for (const auto& line : spawns.leftOut) {
        EXPECT_EQ(line.where.file, "s.con");
        leftOut.push_back(line.where.line);
    }
    // A variable value, too few values, no value at all and a decimal comma are each reported by
    // line.
    EXPECT_EQ(leftOut, (std::vector<std::size_t>{5, 10, 11, 12}));
    // The left-out entry keeps the line's text without its line end.
    EXPECT_EQ(spawns.leftOut[0].text, "Object.absolutePosition v_arg1/10/20");
}

TEST(SpawnPositions, readFromAFileInAnyLetterCase)
{
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "SinglePlayer/soldierspawns.con", "Object.absolutePosition 1/2/3\n");
    // The path asks for "singleplayer\SoldierSpawns.con", while the file was written as
    // "SinglePlayer/soldierspawns.con".
    const std::string path = dir.folder() + "singleplayer\\SoldierSpawns.con";
    const level::SpawnPositions spawns = level::readSpawnPositions(path);
    ASSERT_EQ(spawns.positions.size(), 1u);
    // The reported place keeps the path as it was asked for, not as it lies on disk.
    EXPECT_EQ(spawns.positions[0].where, (Place{path, 1}));

    // No Conquest folder exists, so the read throws. The message shows the path with its
    // separators as slashed() renders them.
    const std::string missing = dir.folder() + "Conquest\\ObjectSpawns.con";
    EXPECT_EQ(testsupport::errorOf([&] { level::readSpawnPositions(missing); }),
              "Cannot open file \"" + testsupport::slashed(missing) + "\".");
}
