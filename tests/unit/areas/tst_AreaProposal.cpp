/*
 * Drives proposeAreas, proposeNeighbours, areaNameFrom, readLevelContent and proposeFromLevel with
 * hand-made control points, seeded random points and a level folder from the test data, and checks
 * the squares, names, sides, priorities and neighbour links they propose. Helpers in the anonymous
 * namespace turn a proposed square back into world coordinates and check that the neighbour names
 * form one connected, two-way graph. Level tests read the folder first and then propose from what
 * readLevelContent found, so a broken folder shows up in the LevelContent message or as a thrown
 * error.
 */
#include "areas/AreaProposal.h"
#include "areas/LevelContent.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

using namespace tarvelon;
using areas::ControlPoint;
using areas::Position;
using areas::ProposedArea;
using areas::Side;
using areas::WorldMapping;

namespace {

// Mapping shared by most tests; its second value scales the pixel sizes expected in the half-size
// cases.
constexpr WorldMapping map2048{2048, 4};

// A base per team, two neutral points and one whose display name needs mending and
// repeats another's.
std::vector<ControlPoint> fivePoints()
{
    // Fields in order are name, x, y, team number, radius, unableToChangeTeam and area value, as
    // the assertions below read them.
    return {
        {"AlliedBase", 320, 1768, 1, 45, true, 0},      {"Village", 920, 1568, 0, 30, false, 40},
        {"Airfield", 1700, 1628, 0, 0, false, 0},       {"Axis Base", 1560.75, 348.25, 2, 45, true, 120},
        {"village", 1003.5, 1001.5, 0, 500, false, 20},
    };
}

struct WorldRect {
    double minX, maxX, minY, maxY;
};

WorldRect worldOf(const ProposedArea& a, WorldMapping m)
{
    // The pixel square's first corner gives the smaller world X but the larger world Y, so pixel Y
    // runs against world Y and minY comes from the second corner.
    return {m.worldX(a.first.x), m.worldX(a.second.x), m.worldY(a.second.y), m.worldY(a.first.y)};
}

// Every area reachable from the first through neighbour names.
bool connected(const std::vector<ProposedArea>& areas)
{
    // Needs at least one area. Walks neighbour names depth first from the first area; the graph
    // counts as connected when the names reached equal the area count, which relies on names being
    // unique.
    std::set<std::string> seen{areas.front().properties.name};
    std::vector<std::string> todo{areas.front().properties.name};
    while (!todo.empty()) {
        const std::string name = todo.back();
        todo.pop_back();
        const auto it = std::find_if(areas.begin(), areas.end(),
                                     [&](const ProposedArea& a) { return a.properties.name == name; });
        for (const std::string& n : it->neighbours)
            if (seen.insert(n).second)
                todo.push_back(n);
    }
    return seen.size() == areas.size();
}

bool symmetric(const std::vector<ProposedArea>& areas)
{
    // A link to itself, a name no area has, or a partner that lists this area back zero or several
    // times all make the graph fail.
    for (const ProposedArea& a : areas)
        for (const std::string& n : a.neighbours) {
            if (n == a.properties.name)
                return false;
            const auto it = std::find_if(areas.begin(), areas.end(),
                                         [&](const ProposedArea& b) { return b.properties.name == n; });
            if (it == areas.end() || std::count(it->neighbours.begin(), it->neighbours.end(), a.properties.name) != 1)
                return false;
        }
    return true;
}

}  // namespace

TEST(AreaProposal, oneAreaPerControlPointAroundIt)
{
    const auto points = fivePoints();
    const areas::Proposal p = areas::proposeAreas(points, map2048);
    ASSERT_EQ(p.areas.size(), points.size());
    EXPECT_TRUE(p.message.empty());

    std::vector<std::string> names;
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(points[i].name);
        const ProposedArea& a = p.areas[i];
        names.push_back(a.properties.name);
        const WorldRect r = worldOf(a, map2048);
        EXPECT_LT(r.minX, points[i].x);
        EXPECT_GT(r.maxX, points[i].x);
        EXPECT_LT(r.minY, points[i].y);
        EXPECT_GT(r.maxY, points[i].y);
        // A square whose centre the create line carries: the pixel nearest the point.
        EXPECT_EQ(a.second.x - a.first.x, a.second.y - a.first.y);
        // The centre may sit up to two units off the point, since the corners lie on whole pixels.
        EXPECT_LE(std::abs((r.minX + r.maxX) / 2 - points[i].x), 2);
        EXPECT_TRUE(a.properties.controlPoint);
        EXPECT_EQ(a.properties.base, points[i].unableToChangeTeam);
        EXPECT_TRUE(a.properties.lightVehicles && a.properties.heavyVehicles);
        EXPECT_EQ(a.properties.orderPosition, (areas::Position{std::round(points[i].x), std::round(points[i].y)}));
    }
    // Spaces become underscores, and a name equal to an earlier one ignoring case gets a suffix,
    // so the second village becomes village_2.
    EXPECT_EQ(names, (std::vector<std::string>{"AlliedBase", "Village", "Airfield", "Axis_Base", "village_2"}));

    const Side sides[] = {Side::Team1, Side::Neutral, Side::Neutral, Side::Team2, Side::Neutral};
    // An area value of 0 falls back to defaultPriority; the others become the priority as given.
    const std::int32_t priorities[] = {areas::defaultPriority, 40, areas::defaultPriority, 120, 20};
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(p.areas[i].properties.side, sides[i]) << i;
        EXPECT_EQ(p.areas[i].properties.priorityText, std::to_string(priorities[i])) << i;
    }
    EXPECT_TRUE(connected(p.areas));
    EXPECT_TRUE(symmetric(p.areas));
}

TEST(AreaProposal, halfSizeFromRadiusWithinLimitsOnWholePixels)
{
    // The expected half sizes fit the mapping's second value as units per pixel: 44 units on
    // map2048 is 11 pixels, 45 rounds to 11, and no radius still needs 10 units, rounded up to 3
    // pixels or 12 units. The 200-unit cap gives 50 pixels there and 25 on the 4096 map.
    struct Case {
        const char* why;
        WorldMapping mapping;
        double radius;
        std::int32_t halfPixels;
    } const cases[] = {
        {"radius on the grid", map2048, 44, 11},
        {"radius between pixels rounds", map2048, 45, 11},
        {"no radius: at least 10 units, rounded up to a pixel", map2048, 0, 3},
        {"negative radius", map2048, -30, 3},
        {"town-sized radius: at most 200 units", map2048, 500, 50},
        {"4096 map, smallest square still holds 10 units", {4096, 8}, 0, 2},
        {"4096 map, largest square stays within 200 units", {4096, 8}, 1e9, 25},
        {"1024 map", {1024, 2}, 30, 15},
        {"radius not a number", map2048, std::nan(""), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto p = areas::proposeAreas({{"A", 600, 600, 0, c.radius, false, 0}}, c.mapping);
        ASSERT_EQ(p.areas.size(), 1u);
        EXPECT_EQ(p.areas[0].second.x - p.areas[0].first.x, 2 * c.halfPixels);
        EXPECT_EQ(p.areas[0].second.y - p.areas[0].first.y, 2 * c.halfPixels);
    }
}

TEST(AreaProposal, priorityFromAreaValue)
{
    // Values that round below 1 fall back to defaultPriority, 49.6 rounds to 50, and very large
    // values stop at maxPriority.
    struct Case {
        double areaValue;
        std::int32_t priority;
    } const cases[] = {
        {0, areas::defaultPriority}, {-5, areas::defaultPriority}, {0.2, areas::defaultPriority}, {1, 1}, {49.6, 50},
        {10000, areas::maxPriority},
    };
    for (const Case& c : cases) {
        const auto p = areas::proposeAreas({{"A", 600, 600, 0, 20, false, c.areaValue}}, map2048);
        EXPECT_EQ(p.areas.at(0).properties.priorityText, std::to_string(c.priority)) << c.areaValue;
    }
}

TEST(AreaProposal, noControlPointsGivesEmptyProposalWithMessage)
{
    // With no points the proposal is empty and carries the noControlPoints message rather than
    // failing.
    const areas::Proposal p = areas::proposeAreas({}, map2048);
    EXPECT_TRUE(p.areas.empty());
    EXPECT_EQ(p.message, areas::noControlPoints);
}

TEST(AreaProposal, namesOneWordForTheScript)
{
    // Names must be one script word: quotes and outer spaces go, each run of other separators
    // becomes one underscore with none at the ends, the high byte in the Caf case is dropped
    // rather than replaced, and a name with nothing left becomes Area.
    struct Case {
        const char* text;
        const char* name;
    } const cases[] = {
        {"CP_Bunker", "CP_Bunker"},
        {"Axis Base", "Axis_Base"},
        {"  \"Hill 107\"  ", "Hill_107"},
        {"Pont-du-Hoc / West", "Pont_du_Hoc_West"},
        {"Caf\xe9", "Caf"},
        {"", "Area"},
        {"!!!", "Area"},
        {"tab\tand\r\nbreak", "tab_and_break"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(areas::areaNameFrom(c.text), c.name) << c.text;
}

TEST(AreaProposal, namesUniqueIgnoringCase)
{
    // Suffixes are checked against every name taken so far, ignoring case: Hill 2 becomes Hill_2,
    // which clashes with HILL_2, so it gets Hill_2_2, and hill skips _2 for _3.
    const auto p = areas::proposeAreas({{"Hill", 100, 100, 0, 20, false, 0},
                                        {"HILL", 300, 300, 0, 20, false, 0},
                                        {"Hill 2", 500, 500, 0, 20, false, 0},
                                        {"hill", 700, 700, 0, 20, false, 0}},
                                       map2048);
    std::vector<std::string> names;
    for (const auto& a : p.areas)
        names.push_back(a.properties.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Hill", "HILL_2", "Hill_2_2", "hill_3"}));
}

TEST(AreaProposal, neighboursOfTheRelativeNeighbourhoodGraph)
{
    using Links = std::vector<std::vector<std::size_t>>;
    // Two points are linked when no third point is strictly nearer to both of them than they are
    // to each other; the triangle's top at 86.61 sits just above the equal-sided height so no side
    // is blocked, and the square's corners block both diagonals.
    struct Case {
        const char* why;
        std::vector<Position> positions;
        Links links;
    } const cases[] = {
        {"one point: no link, not even to itself", {{0, 0}}, {{}}},
        {"a row: no link across the middle", {{0, 0}, {100, 0}, {200, 0}}, {{1}, {0, 2}, {1}}},
        {"equal sides: a triangle", {{0, 0}, {100, 0}, {50, 86.61}}, {{1, 2}, {0, 2}, {0, 1}}},
        {"a square: sides, no diagonals", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{1, 3}, {0, 2}, {1, 3}, {0, 2}}},
        {"two at one place stay linked to the rest", {{0, 0}, {0, 0}, {300, 0}}, {{1, 2}, {0, 2}, {0, 1}}},
        {"a far point joins the nearest only", {{0, 0}, {10, 0}, {5000, 0}}, {{1}, {0, 2}, {1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(areas::proposeNeighbours(c.positions), c.links);
    }
}

TEST(AreaProposal, neighbourGraphConnectedAndSymmetricForManyPoints)
{
    // A fixed seed keeps the 64 points the same on every run, so a failure repeats.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0, 2048);
    std::vector<ControlPoint> points;
    for (int i = 0; i < 64; ++i)
        points.push_back({"CP", coordinate(random), coordinate(random), i % 3, 30, false, 0});
    const auto p = areas::proposeAreas(points, map2048);
    ASSERT_EQ(p.areas.size(), 64u);
    EXPECT_TRUE(connected(p.areas));
    EXPECT_TRUE(symmetric(p.areas));
    // A planar graph has at most 3n - 6 links: none crossing.
    std::size_t ends = 0;
    for (const auto& a : p.areas)
        ends += a.neighbours.size();
    EXPECT_LE(ends / 2, 3 * 64u - 6);
}

TEST(AreaProposal, fromTheLevelsOwnScripts)
{
    // The level scripts under the test data give five control points; the expected names, sides
    // and bases below come from those scripts, not from fivePoints.
    const std::string levelFolder = std::string(TARVELON_TEST_DATA) + "/level/five-control-points/";
    const areas::LevelContent level = areas::readLevelContent(levelFolder);
    EXPECT_EQ(level.gameModeFolder, levelFolder + "Conquest\\");
    EXPECT_EQ(level.soldierSpawns.size(), 2u);
    EXPECT_EQ(level.vehicleSpawns.size(), 2u);
    EXPECT_EQ(level.leftOut.size(), 4u);

    const areas::Proposal p = areas::proposeFromLevel(level, map2048);
    std::vector<std::string> names;
    for (const ProposedArea& a : p.areas)
        names.push_back(a.properties.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Allied_Base", "AxisBase_CP", "Village", "Village_2", "CP_Airfield"}));
    const Side sides[] = {Side::Team2, Side::Team1, Side::Neutral, Side::Neutral, Side::Neutral};
    const bool bases[] = {true, true, false, false, false};
    for (std::size_t i = 0; i < p.areas.size(); ++i) {
        EXPECT_EQ(p.areas[i].properties.side, sides[i]) << i;
        EXPECT_EQ(p.areas[i].properties.base, bases[i]) << i;
        const WorldRect r = worldOf(p.areas[i], map2048);
        EXPECT_TRUE(r.minX < level.controlPoints[i].x && level.controlPoints[i].x < r.maxX) << i;
        EXPECT_TRUE(r.minY < level.controlPoints[i].y && level.controlPoints[i].y < r.maxY) << i;
    }
    EXPECT_TRUE(connected(p.areas));
    EXPECT_TRUE(symmetric(p.areas));
}

TEST(AreaProposal, levelWithoutControlPointsOrGameModeFolder)
{
    testsupport::TempDir dir;
    // The Conquest folder exists but holds no scripts yet, so readLevelContent finds no game mode
    // folder and its message names the folders it looked for.
    const std::string conquest = dir.folder() + "Conquest/";
    std::filesystem::create_directories(conquest);
    {
        const areas::LevelContent level = areas::readLevelContent(dir.folder());
        EXPECT_TRUE(level.gameModeFolder.empty());
        EXPECT_NE(level.message.find("Conquest, SinglePlayer"), std::string::npos) << level.message;
        EXPECT_TRUE(areas::proposeFromLevel(level, map2048).areas.empty());
    }
    // With the two spawn scripts present one soldier spawn is read, but with no control point
    // templates the proposal is empty and carries noControlPoints.
    for (const char* script : {"SoldierSpawns.con", "ObjectSpawns.con"})
        std::ofstream(conquest + script) << "Object.create S\nObject.absolutePosition 1/2/3\n";
    const areas::LevelContent level = areas::readLevelContent(dir.folder());
    EXPECT_EQ(level.soldierSpawns.size(), 1u);
    const areas::Proposal p = areas::proposeFromLevel(level, map2048);
    EXPECT_TRUE(p.areas.empty());
    EXPECT_EQ(p.message, areas::noControlPoints);
}

TEST(AreaProposal, aScriptLinkedOutOfTheLevelIsRefused)
{
    testsupport::TempDir dir;
    const std::filesystem::path level = dir.path() / "level";
    std::filesystem::copy(std::string(TARVELON_TEST_DATA) + "/level/five-control-points", level,
                          std::filesystem::copy_options::recursive);
    // The templates file is replaced by a link to a script outside the level folder; reading must
    // raise an error that names the linked file.
    std::ofstream(dir.path() / "secret.con") << "ObjectTemplate.create ControlPoint AlliedBase_CP\n";
    const std::filesystem::path templates = level / "conquest/ControlPointTemplates.con";
    std::filesystem::remove(templates);
    std::filesystem::create_symlink(dir.path() / "secret.con", templates);
    const std::string message = testsupport::errorOf([&] { areas::readLevelContent(level.string() + "/"); });
    EXPECT_NE(message.find("ControlPointTemplates.con"), std::string::npos) << message;
}
