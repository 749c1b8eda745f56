// Bad input for the area editor: step texts, properties, points, the neighbour walk.

#include "BadInputRows.h"

#include "areas/AreaEditor.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace tarvelon;
using namespace tarvelon::badinput;
using testsupport::Bench;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// A 2048 map in the area editor with its first point at (100, 50) and its second at
// second.
void twoPoints(Bench& b, areas::Pixel second)
{
    // Sets the project size and scale, then places and applies the first point before placing the
    // second. Each row therefore starts with the first point fixed and only the second left open.
    // Rows that need a finished area still call applyArea themselves.
    b.project.worldSize = 2048;
    b.project.mapScale = 4;
    b.editor.beginArea();
    b.editor.placePoint(areas::PointId::First, {100, 50});
    b.editor.applyFirstPoint();
    b.editor.placePoint(areas::PointId::Second, second);
}

// A step text that moving a point refuses; the point stays where it was.
Row badStep(const char* input, const char* step, areas::Direction direction, const std::string& text)
{
    // The row's setup does nothing, its action moves in the given direction with the text, and the
    // expected box quotes the text back. The final check requires the second point to still equal
    // areas::secondPointStart, so the refused step left it untouched. The rows below use a word,
    // an empty text, a fraction and 99999999999, which is larger than 2147483647, the largest
    // 32-bit signed int.
    return {input,
            step,
            [](Bench&) {},
            logic([direction, text](Bench& b) { b.editor.move(direction, text); }),
            box("'" + text + "' is not a valid integer value."),
            {"*"},
            [](Bench& b) { EXPECT_EQ(b.editor.capture().point(areas::PointId::Second), areas::secondPointStart); }};
}

}  // namespace

// Each row names its input and the control that takes it, then gives a setup, an action, the
// expected message box and a final check. runRows runs the rows in the order listed.
TEST(BadInput, areaEditor)
{
    const std::vector<Row> rows = {
        badStep("step text \"abc\"", "Label4z (move left)", areas::Direction::Left, "abc"),
        badStep("step text empty", "Label4z (move left)", areas::Direction::Left, ""),
        badStep("step text \"1.5\"", "Label7z (move down)", areas::Direction::Down, "1.5"),
        badStep("step text \"99999999999\" (beyond 32 bits)", "Label6z (move right)", areas::Direction::Right,
                "99999999999"),
        {"an empty area name",
         "Label9zClick (OK of the area panel)",
         [](Bench& b) {
             // The second point (60, 90) differs from the first (100, 50) in both x and y, so
             // applyArea is required to succeed before the properties are tried.
             twoPoints(b, {60, 90});
             ASSERT_TRUE(b.editor.applyArea(b.project));
         },
         logic([](Bench& b) {
             // The properties carry a priority and a side but no name, so recordArea must refuse
             // them. The check confirms that no entry was recorded and that the properties panel
             // is still shown.
             areas::AreaProperties p;
             p.priorityText = "50";
             p.side = areas::Side::Team1;
             b.editor.recordArea(p);
         }),
         box("Enter a valid name"),
         {"*"},
         [](Bench& b) {
             EXPECT_TRUE(b.editor.recorded().entries().empty());
             EXPECT_TRUE(b.editor.capture().propertiesShown());
         }},
        {"the priority field's initial text",
         "Label9zClick (OK of the area panel)",
         [](Bench& b) {
             twoPoints(b, {60, 90});
             ASSERT_TRUE(b.editor.applyArea(b.project));
         },
         logic([](Bench& b) {
             areas::AreaProperties p;
             p.name = "Bunker";
             // The priority text is the field's own prompt and holds no integer. The check shows
             // the name was still kept as lastName, while no entry and no create line were added.
             p.priorityText = "Priority (from 1 - 200)";
             p.side = areas::Side::Team1;
             b.editor.recordArea(p);
         }),
         box("'Priority (from 1 - 200)' is not a valid integer value."),
         {"*"},
         [](Bench& b) {
             EXPECT_EQ(b.editor.recorded().lastName(), "Bunker");
             EXPECT_TRUE(b.editor.recorded().entries().empty());
             EXPECT_TRUE(b.editor.recorded().createLines().empty());
         }},
        {"two points in one column",
         "Label8zClick (apply the current area)",
         [](Bench& b) {
             // The second point keeps the first point's x of 100, so the area has no width,
             // applyArea returns false, the bars stay shown and the properties panel stays hidden.
             twoPoints(b, {100, 90});
         },
         logic([](Bench& b) { EXPECT_FALSE(b.editor.applyArea(b.project)); }),
         nothing(),
         {"*"},
         [](Bench& b) {
             EXPECT_TRUE(b.editor.capture().barsShown());
             EXPECT_FALSE(b.editor.capture().propertiesShown());
         }},
        {"an addon without its AI folder",
         "Label16zClick (last Next one)",
         [](Bench& b) {
             // Only the level folder is created, without its AI subfolder, so writing
             // AI/StrategicAreas.con fails. One area is recorded and the walk is opened, so the
             // next step is the last one, which writes the script.
             fs::create_directories(b.dir / "prog/bf1942/levels/Berlin_001");
             b.project.addonFolder = b.addon();
             twoPoints(b, {60, 90});
             ASSERT_TRUE(b.editor.applyArea(b.project));
             areas::AreaProperties p;
             p.name = "Bunker";
             p.priorityText = "50";
             p.side = areas::Side::Team1;
             b.editor.recordArea(p);
             b.editor.openNeighbourWalk();
         },
         logic([](Bench& b) { b.editor.nextNeighbour(b.project, {false}); }),
         box("Cannot create file \"{addon}AI/StrategicAreas.con\"."),
         {"*"},
         [](Bench& b) {
             // Nothing is lost: once the folder is back, "Next one" writes the script.
             fs::create_directories(b.dir / "prog/bf1942/levels/Berlin_001/AI");
             EXPECT_EQ(b.editor.nextNeighbour(b.project, {false}).next, areas::WalkNext::ScriptWritten);
             hasFile(b, b.addon() + "AI\\StrategicAreas.con");
         }},
        {"the banner before any area was recorded",
         "Label16zClick (Next one)",
         [](Bench& b) {
             // No area has been recorded, so nextNeighbour has nothing to walk. It returns
             // WalkNext::Nothing, shows no box and adds no walk lines.
             b.project.addonFolder = b.addon();
             b.editor.openNeighbourWalk();
         },
         logic([](Bench& b) { EXPECT_EQ(b.editor.nextNeighbour(b.project, {}).next, areas::WalkNext::Nothing); }),
         nothing(),
         {"*"},
         [](Bench& b) { EXPECT_TRUE(b.editor.walk().walkLines().empty()); }},
    };
    runRows(rows);
}
