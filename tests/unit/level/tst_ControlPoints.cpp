/*
 * Checks that control points are read from a level folder's placement script together with its
 * template script: which objects become points, which values each point takes, and which lines are
 * reported as left out. Each point and each left-out line carries the file and line it came from.
 * A folder without the scripts yields nothing and raises no error. The last test feeds single
 * parsed scripts straight to controlPointsFrom to pin down which position values are accepted.
 */
#include "level/ControlPoints.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace tarvelon;

namespace {

// Folder of the five-control-point fixture level; it ends with a slash, so file names can be
// appended to it and its length can be cut off the front of reported paths.
const std::string fixture = std::string(TARVELON_TEST_DATA) + "/level/five-control-points/conquest/";

// One expected point, in the order readControlPoints returns them.
struct Expected {
    const char* templateName;
    const char* displayName;
    double x, z;
    std::int32_t team;
    double radius;
    bool unableToChangeTeam;
    double areaValue;
    // Line in ControlPoints.con where the point was placed, compared against where.line.
    std::size_t line;
};

}  // namespace

TEST(ControlPoints, readsBothScriptsAsTheGameDoes)
{
    const level::ControlPoints read = level::readControlPoints(fixture);
    // The rows follow the placement order in the fixture. Two placed objects can share a display
    // name ("Village"). A radius or flag the placement does not give keeps the value its template
    // set.
    const Expected expected[] = {
        {"AlliedBase_CP", "Allied Base", 320, 1768, 2, 45, true, 0, 3},
        {"AxisBase_CP", "", 1560.5, 348.25, 1, 30, true, 150, 7},
        {"CP_Village", "Village", 920, 1568, 0, 20, false, 40, 10},
        // lower-case command words and template name, tab and blanks in the position
        {"cp_bridge", "Village", 1003, 1001, 0, 600, false, 0, 13},
        // a radius that is no number is left out; "active" goes back to the template
        {"CP_Airfield", "", 1700, 1628, 0, 0, false, 80, 16},
    };
    // ASSERT and not EXPECT, so that the loop below never indexes past the end of read.points.
    ASSERT_EQ(read.points.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        const level::LevelControlPoint& p = read.points[i];
        // Each failing expectation is then labelled with the template name of the row being
        // checked.
        SCOPED_TRACE(e.templateName);
        EXPECT_EQ(p.templateName, e.templateName);
        EXPECT_EQ(p.displayName, e.displayName);
        EXPECT_EQ(p.x, e.x);
        EXPECT_EQ(p.z, e.z);
        EXPECT_EQ(p.team, e.team);
        EXPECT_EQ(p.radius, e.radius);
        EXPECT_EQ(p.unableToChangeTeam, e.unableToChangeTeam);
        EXPECT_EQ(p.areaValue, e.areaValue);
        EXPECT_EQ(p.where.line, e.line);
        // Every point comes from the placement script, even when some of its values come from the
        // template script.
        EXPECT_EQ(p.where.file, fixture + "ControlPoints.con");
    }

    // Commented-out objects and other templates give nothing; what cannot be placed is
    // named with its line.
    std::vector<std::pair<std::string, std::size_t>> leftOut;
    // Strips the fixture folder from each path, so only the file name and line are compared.
    for (const level::SkippedLine& s : read.leftOut)
        leftOut.emplace_back(s.where.file.substr(fixture.size()), s.where.line);
    // The comparison is order-sensitive. The template file's line comes first, and the placement
    // lines are not sorted: 29 comes before 28.
    EXPECT_EQ(leftOut,
              (std::vector<std::pair<std::string, std::size_t>>{
                  {"ControlPointTemplates.con", 31},
                  {"ControlPoints.con", 29},
                  {"ControlPoints.con", 28},
                  {"ControlPoints.con", 31},
              }));
}

// An empty temporary folder gives empty results and raises no error.
TEST(ControlPoints, missingScriptsGiveNoControlPoints)
{
    testsupport::TempDir dir;
    const level::ControlPoints read = level::readControlPoints(dir.folder());
    EXPECT_TRUE(read.points.empty());
    EXPECT_TRUE(read.leftOut.empty());
}

// A placement is taken only when its position holds exactly three parts and each part is a plain
// number, sign and exponent included. Two or four parts, an empty part, a variable name, a decimal
// comma and a missing value each drop the point.
TEST(ControlPoints, positionValues)
{
    struct Case {
        const char* line;
        bool taken;
    } const cases[] = {
        {"Object.absolutePosition 1/2/3", true},    {"Object.absolutePosition -1.5/+2/3e2", true},
        {"Object.absolutePosition 1/2", false},     {"Object.absolutePosition 1/2/3/4", false},
        {"Object.absolutePosition 1//3", false},    {"Object.absolutePosition v_x/2/3", false},
        {"Object.absolutePosition 1,5/2/3", false}, {"Object.absolutePosition", false},
    };
    // A single template named A of the ControlPoint kind, reused by every case.
    const level::Script templates = level::parseScript("t.con", "ObjectTemplate.create ControlPoint A\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Creates object A and gives it the position under test; the script has no other lines.
        const level::Script placements = level::parseScript("p.con", std::string("Object.create A\n") + c.line + "\n");
        const level::ControlPoints read = level::controlPointsFrom(placements, templates);
        EXPECT_EQ(read.points.size(), c.taken ? 1u : 0u);
    }
}
