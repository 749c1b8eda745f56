/*
 * Tests reading spawn positions out of spawn scripts and building the pathfinding script that
 * passes them on. extractSpawnPointsFromBytes returns points as "x/z" strings, the lines it left
 * out along with their places, and how many valid points went past the cap; extractSpawnPoints
 * reads a file first and then does the same. pathfindingScript takes two point lists plus the
 * ships and landing-craft flags, and returns a line list whose numbering and line count are
 * checked.
 */
#include "generate/PathfindingScript.h"
#include "lines/StepError.h"
#include "platform/HostPath.h"

#include "GenerateFixture.h"

#include <gtest/gtest.h>

using namespace tarvelon;
using testsupport::errorOf;

TEST(SpawnPoints, pointsAsTheGameReadsThePositionLines)
{
    // Lower-case key words, leading tabs, double and trailing blanks, a variable and
    // comments mentioning positions, as real spawn scripts hold them.
    const std::string bytes = "rem Object.absolutePosition 9/9/9\r\n"
                              "Object.absolutePosition 100/5/200\r"
                              "\tobject.absoluteposition  300/6/400  \r\n"
                              "Object.absolutePosition v_arg1/0/7\n"
                              "beginrem\r\nObject.absolutePosition 5/5/5\r\nendrem\r\n"
                              "Object.absolutePosition 7/8/9";  // no final line end
    const auto spawns = generate::extractSpawnPointsFromBytes("s.con", bytes);
    // Each kept point drops its middle coordinate, so "100/5/200" gives "100/200". The rem line
    // and the beginrem block are skipped, key words match in any case, and extra blanks are
    // ignored.
    EXPECT_EQ(spawns.points, (std::vector<std::string>{"100/200", "300/400", "7/9"}));
    ASSERT_EQ(spawns.leftOut.size(), 1u);
    EXPECT_EQ(spawns.leftOut[0].where, (level::Place{"s.con", 4}));
    EXPECT_EQ(spawns.beyondLimit, 0u);

    testsupport::TempDir dir;
    testsupport::writeFile(dir / "SoldierSpawns.con", bytes);
    // The file is found even though the requested name's case differs from the name that was
    // written.
    EXPECT_EQ(generate::extractSpawnPoints(dir.folder() + "soldierspawns.con").points, spawns.points);
    EXPECT_TRUE(generate::extractSpawnPointsFromBytes("s.con", "").points.empty());
}

TEST(SpawnPoints, aMissingScriptIsNamedAsAHostPath)
{
    testsupport::TempDir dir;
    // The backslash in the requested name is reported as a slash in the error text.
    EXPECT_EQ(errorOf([&] { generate::extractSpawnPoints(dir.folder() + "Conquest\\SoldierSpawns.con"); }),
              "Cannot open file \"" + dir.folder() + "Conquest/SoldierSpawns.con\".");
}

TEST(SpawnPoints, onlyTheFirstThousandPointsAreUsed)
{
    std::string bytes;
    for (int i = 1; i <= 1005; ++i) {
        // A position line with no value is left out and does not count toward the thousand-point
        // cap.
        bytes += "Object.absolutePosition\r\n";  // left out, does not use up the limit
        bytes += "Object.absolutePosition " + std::to_string(i) + "/0/0\r\n";
    }
    const auto spawns = generate::extractSpawnPointsFromBytes("s.con", bytes);
    ASSERT_EQ(spawns.points.size(), 1000u);
    EXPECT_EQ(spawns.points.front(), "1/0");
    EXPECT_EQ(spawns.points.back(), "1000/0");
    // There are 1005 valid points and 1000 are kept, so five count as beyond the limit; all 1005
    // empty position lines are left out.
    EXPECT_EQ(spawns.beyondLimit, 5u);
    EXPECT_EQ(spawns.leftOut.size(), 1005u);

    // Cuts the bytes just before point 1001, leaving exactly 1000 valid points, which does not
    // exceed the limit.
    bytes.resize(bytes.rfind("Object.absolutePosition 1001/"));
    EXPECT_EQ(generate::extractSpawnPointsFromBytes("s.con", bytes).beyondLimit, 0u);
}

TEST(PathfindingScript, searchMapsAreNumberedInTheOrderTheFileCreatesThem)
{
    // The game finds a search map by its place among the ai.addSearchMap lines; each
    // ai.addSearchType and ai.setMapSpawnPoints must carry that number, with a blank
    // before the points, or the map gets no points or the wrong type.
    struct Case {
        bool ships, landingCraft;
        std::vector<std::string> numbered;  // every ai.addSearchType and ai.setMapSpawnPoints line
    };
    const Case cases[] = {
        {false,
         false,
         {"ai.addSearchType Tank 0 0", "ai.setMapSpawnPoints 0 1/2", "ai.addSearchType Infantry 1 0",
          "ai.setMapSpawnPoints 1 3/4", "ai.addSearchType Car 2 0", "ai.setMapSpawnPoints 2 1/2"}},
        {true,
         false,
         {"ai.addSearchType Tank 0 0", "ai.setMapSpawnPoints 0 1/2", "ai.addSearchType Infantry 1 0",
          "ai.setMapSpawnPoints 1 3/4", "ai.addSearchType Boat 2 2", "ai.setMapSpawnPoints 2 1/2",
          "ai.addSearchType Car 3 0", "ai.setMapSpawnPoints 3 1/2"}},
        {false,
         true,
         {"ai.addSearchType Tank 0 0", "ai.setMapSpawnPoints 0 1/2", "ai.addSearchType Infantry 1 0",
          "ai.setMapSpawnPoints 1 3/4", "ai.addSearchType LandingCraft 2 2", "ai.setMapSpawnPoints 2 1/2",
          "ai.addSearchType Car 3 0", "ai.setMapSpawnPoints 3 1/2"}},
        {true,
         true,
         {"ai.addSearchType Tank 0 0", "ai.setMapSpawnPoints 0 1/2", "ai.addSearchType Infantry 1 0",
          "ai.setMapSpawnPoints 1 3/4", "ai.addSearchType Boat 2 2", "ai.setMapSpawnPoints 2 1/2",
          "ai.addSearchType LandingCraft 3 2", "ai.setMapSpawnPoints 3 1/2", "ai.addSearchType Car 4 0",
          "ai.setMapSpawnPoints 4 1/2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ships) + " " + std::to_string(c.landingCraft));
        // The first list, {"3/4"}, appears on search map 1 (Infantry); the second, {"1/2"}, goes
        // on map 0 and on every later map.
        const auto script = generate::pathfindingScript({"3/4"}, {"1/2"}, c.ships, c.landingCraft);
        std::vector<std::string> numbered;
        for (const auto& line : script.lines())
            if (line.starts_with("ai.addSearchType ") || line.starts_with("ai.setMapSpawnPoints "))
                numbered.push_back(line);
        EXPECT_EQ(numbered, c.numbered);
        // Each optional vehicle adds six lines to the 23 base lines, so with both flags set the
        // script has 35 lines, as the next test checks.
        EXPECT_EQ(script.count(), 23u + (c.ships ? 6u : 0u) + (c.landingCraft ? 6u : 0u));
    }
}

TEST(PathfindingScript, emptyListsKeepTheBlankAfterTheNumber)
{
    const auto script = generate::pathfindingScript({}, {}, true, true);
    ASSERT_EQ(script.count(), 35u);
    // These five indexes are the places of the spawn-point lines, one per search map when both
    // flags are set. Even with no points, each of these lines must end in the blank that separates
    // the map number from the list.
    for (const std::size_t line : {7u, 12u, 17u, 23u, 29u})
        EXPECT_EQ(script.at(std::ptrdiff_t(line)).back(), ' ') << script.at(std::ptrdiff_t(line));
    // Several points are joined by commas, with no blanks, after the map number and its blank.
    EXPECT_EQ(generate::pathfindingScript({"100/200", "300/400"}, {"1/2"}, false, false).at(12),
              "ai.setMapSpawnPoints 1 100/200,300/400");
}
