#include "generate/PathfindingScript.h"
#include "lines/StepError.h"

#include "GenerateFixture.h"

#include <gtest/gtest.h>

using namespace tarvelon;
using testsupport::errorOf;

TEST(SpawnPoints, pointOfEachKindOfLine)
{
    struct Case {
        const char* why;
        std::string line;
        std::string point;
    };
    const Case cases[] = {
        {"usual X/Y/Z drops the height", "Object.absolutePosition 1024.5/37.2/2048.75", "1024.5/2048.75"},
        {"characters copied as they stand", "Object.absolutePosition -3,5/+1e2/0x10", "-3,5/0x10"},
        {"X/Y gives X", "Object.absolutePosition 5/6", "5"},
        {"X alone", "Object.absolutePosition 5", "5"},
        {"X/Y/Z/W gives X/Z", "Object.absolutePosition 1/2/3/4", "1/3"},
        {"X/Y/Z/W/V gives X/Z/V", "Object.absolutePosition 1/2/3/4/5", "1/3/5"},
        {"ending with a slash", "Object.absolutePosition 1/2/", "1/"},
        {"empty first piece", "Object.absolutePosition /5/", "/"},
        {"only a slash", "Object.absolutePosition /", ""},
        {"blanks inside are kept", "Object.absolutePosition 1 / 2 / 3 ", "1 / 3 "},
        {"tab after the key word", "Object.absolutePosition\t1/2/3", "1/3"},
        {"two blanks: the second starts the point", "Object.absolutePosition  1/2/3", " 1/3"},
        {"any 24th character is skipped", "Object.absolutePositions 1/2/3", " 1/3"},
        {"bare key word", "Object.absolutePosition", ""},
        {"key word and one blank", "Object.absolutePosition ", ""},
        {"shorter than the key word", "Object.absolutePositio", ""},
        {"leading blanks", "  Object.absolutePosition 1/2/3", ""},
        {"leading tab", "\tObject.absolutePosition 1/2/3", ""},
        {"other letter case", "object.absoluteposition 1/2/3", ""},
        {"other key word", "Object.absoluteRotation 1/2/3", ""},
        {"empty line", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(generate::spawnPointOf(c.line), c.point);
    }
}

TEST(SpawnPoints, fileOrderWithAnyLineEndsAndTheLastLineCounting)
{
    const std::string bytes = "Object.absolutePosition 100/5/200\r"
                              "rem\r\n"
                              "Object.absolutePosition\n"  // no point, not counted
                              "\n\r\n"
                              "Object.absolutePosition 300/6/400\r\n"
                              "Object.absolutePosition 7/8/9";  // no final line end
    const std::vector<std::string> points = {"100/200", "300/400", "7/9"};

    EXPECT_EQ(generate::extractSpawnPointsFromBytes(bytes).points, points);
    EXPECT_EQ(generate::extractSpawnPoints(lines::LineList::fromBytes(bytes)).points, points);

    testsupport::TempDir dir;
    testsupport::writeFile(dir / "SoldierSpawns.con", bytes);
    EXPECT_EQ(generate::extractSpawnPoints(dir.folder() + "soldierspawns.con").points, points);

    EXPECT_TRUE(generate::extractSpawnPointsFromBytes("").points.empty());
    EXPECT_TRUE(generate::extractSpawnPointsFromBytes("rem nothing here\r\n").points.empty());
}

TEST(SpawnPoints, aMissingScriptNamesItself)
{
    testsupport::TempDir dir;
    const std::string path = dir.folder() + "singleplayer/soldierspawns.con";
    EXPECT_EQ(errorOf([&] { generate::extractSpawnPoints(path); }), "Cannot open file \"" + path + "\".");
}

TEST(SpawnPoints, onlyTheFirstThousandNonEmptyPointsAreUsed)
{
    std::string bytes;
    for (int i = 1; i <= 1005; ++i) {
        bytes += "Object.absolutePosition\r\n";  // empty points do not use up the limit
        bytes += "Object.absolutePosition " + std::to_string(i) + "/0/0\r\n";
    }
    const auto spawns = generate::extractSpawnPointsFromBytes(bytes);
    ASSERT_EQ(spawns.points.size(), 1000u);
    EXPECT_EQ(spawns.points.front(), "1/0");
    EXPECT_EQ(spawns.points.back(), "1000/0");
    EXPECT_EQ(spawns.leftOut, 5u);

    bytes.resize(bytes.rfind("Object.absolutePosition 1001/"));
    EXPECT_EQ(generate::extractSpawnPointsFromBytes(bytes).leftOut, 0u);
}

TEST(PathfindingScript, emptyListsKeepTheFixedPrefixes)
{
    const auto script = generate::pathfindingScript({}, {}, true, true);
    ASSERT_EQ(script.count(), 35u);
    EXPECT_EQ(script.at(7), "ai.setMapSpawnPoints 0 ");
    EXPECT_EQ(script.at(12), "ai.setMapSpawnPoints 1 ");
    EXPECT_EQ(script.at(17), "ai.setMapSpawnPoints 2 ");
    EXPECT_EQ(script.at(23), "ai.setMapSpawnPoints 3 ");
    EXPECT_EQ(script.at(29), "ai.setMapSpawnPoints 4");
    EXPECT_EQ(generate::pathfindingScript({"100/200", "300/400"}, {"1/2"}, false, false).at(12),
              "ai.setMapSpawnPoints 1 100/200,300/400");
}
