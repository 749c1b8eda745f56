/*
 * Unit tests of AreaEditor, the strategic-area capture. The editor places or moves two points and
 * applies them as a world-coordinate rectangle. It records that rectangle's properties as script
 * lines, and its neighbour walk writes AI/StrategicAreas.con into the addon folder. Most tests use
 * the Addon fixture, a temporary program folder with a 2048 map at scale 4, and drive the editor
 * in the order beginArea, placePoint or move, applyFirstPoint, applyArea, recordArea. Scripts are
 * compared with golden files under tests/data/areas, and refusals are read through errorOf as the
 * StepError message.
 */
#include "areas/AreaEditor.h"
#include "areas/AreaProposal.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

using namespace tarvelon;
using areas::AreaEditor;
using areas::AreaProperties;
using areas::Direction;
using areas::Pixel;
using areas::PointId;
using areas::RecordedAreas;
using areas::Side;
using testsupport::errorOf;
using testsupport::slashed;
using testsupport::TempDir;

namespace {

using Lines = std::vector<std::string>;

// A Team 1 base with light vehicles at priority 50; in the order block, light vehicles add a Car
// order to the Infantry one.
AreaProperties bunker()
{
    AreaProperties a;
    a.name = "Bunker";
    a.priorityText = "50";
    a.base = true;
    a.lightVehicles = true;
    a.side = Side::Team1;
    return a;
}

// A neutral area with heavy vehicles only, used as the second recorded area in the walks.
AreaProperties village()
{
    AreaProperties a;
    a.name = "Village";
    a.priorityText = "20";
    a.heavyVehicles = true;
    a.side = Side::Neutral;
    return a;
}

// Corner pairs in picture pixels; Bunker's give the world box 240..400 by 1688..1848 on the 2048
// map at scale 4.
constexpr Pixel bunkerFirst{100, 50};
constexpr Pixel bunkerSecond{60, 90};
constexpr Pixel villageFirst{200, 100};
constexpr Pixel villageSecond{260, 140};

// A generated addon folder of a 2048 map, as the walk finds it.
struct Addon {
    TempDir dir;
    project::MapProject p;
    AreaEditor e;

    // The addon folder is spelt with "\\" as the program spells it, and its AI folder is made on
    // disk so the walk can write there; mainWindowShown comes last because before it no point is
    // active.
    Addon()
    {
        p.programFolder = dir.folder();
        p.mapName = "Berlin";
        p.addonFolder = p.programFolder + "bf1942\\levels\\Berlin_001\\";
        p.worldSize = 2048;
        p.mapScale = 4;
        std::filesystem::create_directories(scriptPath().parent_path());
        e.mainWindowShown();
    }

    std::filesystem::path scriptPath() const { return dir / "bf1942/levels/Berlin_001/AI/StrategicAreas.con"; }

    // The whole capture cycle in its required order; returns the drawn rectangle, or nothing when
    // the corners form no area.
    std::optional<areas::SurfaceRect> apply(Pixel first, Pixel second)
    {
        e.beginArea();
        e.placePoint(PointId::First, first);
        e.applyFirstPoint();
        e.placePoint(PointId::Second, second);
        return e.applyArea(p);
    }

    void record(Pixel first, Pixel second, const AreaProperties& properties)
    {
        // An ASSERT in a void helper returns only from record itself, so the calling test goes on
        // after a failure; the Idle check confirms that OK closed the capture.
        ASSERT_TRUE(apply(first, second));
        e.recordArea(properties);
        ASSERT_EQ(e.capture().state(), areas::CaptureState::Idle);
    }

    // ticked holds one flag per candidate in the walk's candidate order; an empty vector ticks
    // none.
    areas::WalkStep next(std::vector<bool> ticked = {}) { return e.nextNeighbour(p, ticked); }
};

std::string golden(const std::string& name)
{
    return testsupport::goldenFile("areas/" + name + "/StrategicAreas.con");
}

}  // namespace

TEST(AreaEditor, movesReadTheStepAtEveryMoveAndApplyNoBounds)
{
    struct Case {
        const char* why;
        Direction d;
        const char* step;
        Pixel to;
    };
    // Once the window is shown, moves change the second point, which starts at 341,264, so Right 5
    // gives 346,264 and a negative step goes the other way; leading blanks are skipped, and the
    // point may leave the picture.
    const Case cases[] = {
        {"right", Direction::Right, "5", {346, 264}},
        {"left", Direction::Left, "5", {336, 264}},
        {"up", Direction::Up, "5", {341, 259}},
        {"down", Direction::Down, "5", {341, 269}},
        {"negative step turns round", Direction::Left, "-5", {346, 264}},
        {"zero stays", Direction::Down, "0", {341, 264}},
        {"leading blanks skipped", Direction::Right, "  3", {344, 264}},
        {"far outside the picture", Direction::Down, "1000", {341, 1264}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        AreaEditor e;
        e.mainWindowShown();
        e.move(c.d, c.step);
        EXPECT_EQ(e.capture().point(PointId::Second), c.to);
        // The flag frame sits 24 pixels left of and 48 above the point it marks.
        EXPECT_EQ(e.capture().flagFrame(PointId::Second), (Pixel{c.to.x - 24, c.to.y - 48}));
        EXPECT_EQ(e.capture().point(PointId::First), areas::firstPointStart);
    }

    // A trailing blank, empty text, letters, a fraction or a lone sign is refused with the quoted
    // text, and the point stays at its start.
    for (const char* bad : {"3 ", "", "x", "1.5", "+"}) {
        SCOPED_TRACE(bad);
        AreaEditor e;
        e.mainWindowShown();
        EXPECT_EQ(errorOf([&] { e.move(Direction::Right, bad); }),
                  "'" + std::string(bad) + "' is not a valid integer value.");
        EXPECT_EQ(e.capture().point(PointId::Second), areas::secondPointStart);
    }
}

TEST(AreaEditor, theActivePointFollowsTheCaptureCycle)
{
    AreaEditor e;
    EXPECT_FALSE(e.capture().activePoint());
    e.move(Direction::Right, "7");  // before the window is shown nothing is active
    EXPECT_EQ(e.capture().point(PointId::Second), areas::secondPointStart);
    EXPECT_TRUE(e.capture().pointShown(PointId::First) && e.capture().pointShown(PointId::Second));

    e.mainWindowShown();
    EXPECT_TRUE(e.capture().canBeginArea());
    e.applyFirstPoint();  // disabled: nothing
    EXPECT_EQ(e.capture().state(), areas::CaptureState::Idle);

    e.beginArea();
    EXPECT_EQ(e.capture().activePoint(), PointId::First);
    EXPECT_TRUE(e.capture().canApplyFirstPoint() && !e.capture().canBeginArea() && !e.capture().canApplyArea());
    // 400 single moves take the first point from its start at 304,264 to -96,264; nothing clamps
    // it to the picture.
    for (int i = 0; i < 400; ++i)
        e.move(Direction::Left, "1");
    EXPECT_EQ(e.capture().point(PointId::First), (Pixel{-96, 264}));

    e.applyFirstPoint();
    EXPECT_EQ(e.capture().activePoint(), PointId::Second);
    // Applying the first point makes the second active and shows it at its own start.
    EXPECT_EQ(e.capture().point(PointId::Second), (Pixel{341, 264}));
    EXPECT_TRUE(e.capture().canApplyArea() && !e.capture().canApplyFirstPoint());

    // Beyond the reach the arithmetic would overflow; the move is refused whole.
    EXPECT_NE(errorOf([&] { e.move(Direction::Up, "100000265"); }), "no error");
    EXPECT_EQ(e.capture().point(PointId::Second), (Pixel{341, 264}));
    // Placing checks the same reach: y -100000001 is refused while ±100000000 is accepted; the Up
    // move of 100000265 from y 264 would have landed at -100000001.
    EXPECT_NE(errorOf([&] { e.placePoint(PointId::First, {0, -100000001}); }), "no error");
    e.placePoint(PointId::First, {-100000000, 100000000});

    // After an area the hidden second point stays active and moves; the next area
    // shows it where it went, while the first point starts afresh.
    project::MapProject p;
    p.worldSize = 2048;
    p.mapScale = 4;
    ASSERT_TRUE(e.applyArea(p));
    e.recordArea(bunker());
    EXPECT_FALSE(e.capture().pointShown(PointId::First) || e.capture().pointShown(PointId::Second));
    EXPECT_EQ(e.capture().activePoint(), PointId::Second);
    // This moves the hidden second point 5 to the right, so the next area shows it at 346,264.
    e.move(Direction::Right, "5");
    e.beginArea();
    EXPECT_TRUE(e.capture().pointShown(PointId::First) && !e.capture().pointShown(PointId::Second));
    EXPECT_EQ(e.capture().point(PointId::First), areas::firstPointStart);
    e.applyFirstPoint();
    EXPECT_TRUE(e.capture().pointShown(PointId::Second));
    EXPECT_EQ(e.capture().point(PointId::Second), (Pixel{346, 264}));
}

TEST(AreaEditor, applyingTheAreaGivesWorldCoordinates)
{
    struct Case {
        const char* why;
        int worldSize, scale;
        Pixel first, second;
        int minX, maxX, minY, maxY;
        double cx, cy;
    };
    // World x is pixel x times scale, world y is worldSize minus pixel y times scale, and the
    // centre is the midpoint; for Bunker 60*4=240, 100*4=400, 2048-90*4=1688, 2048-50*4=1848,
    // centre 320,1768. Swapped or mirrored corners give the same box.
    const Case cases[] = {
        {"Bunker", 2048, 4, {100, 50}, {60, 90}, 240, 400, 1688, 1848, 320, 1768},
        {"points swapped", 2048, 4, {60, 90}, {100, 50}, 240, 400, 1688, 1848, 320, 1768},
        {"other diagonal", 2048, 4, {60, 50}, {100, 90}, 240, 400, 1688, 1848, 320, 1768},
        {"left of the picture", 4096, 8, {-10, 100}, {20, 140}, -80, 160, 2976, 3296, 40, 3136},
        {"below the picture", 1024, 2, {0, 500}, {10, 520}, 0, 20, -16, 24, 10, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Addon a;
        a.p.worldSize = c.worldSize;
        a.p.mapScale = c.scale;
        const auto rect = a.apply(c.first, c.second);
        ASSERT_TRUE(rect);
        EXPECT_EQ(rect->corner1, c.first);
        EXPECT_EQ(rect->corner2, c.second);
        // Every pen colour drawn stays at most 65534.
        EXPECT_LE(rect->penColour, 65534u);
        EXPECT_EQ(a.e.capture().area().minX, c.minX);
        EXPECT_EQ(a.e.capture().area().maxX, c.maxX);
        EXPECT_EQ(a.e.capture().area().minY, c.minY);
        EXPECT_EQ(a.e.capture().area().maxY, c.maxY);
        EXPECT_EQ(a.e.capture().area().centerX, c.cx);
        EXPECT_EQ(a.e.capture().area().centerY, c.cy);
        EXPECT_TRUE(a.e.capture().propertiesShown() && a.e.capture().barsShown() && a.e.capture().canApplyArea());
    }
}

TEST(AreaEditor, theFrameBarsSitOnTheCornersAndRestAfterOk)
{
    Addon a;
    ASSERT_TRUE(a.apply(villageSecond, villageFirst));  // 60 wide, 40 high
    // The bars start at the top-left corner 200,100: top and bottom are 60 long, left and right
    // 40, although the lower-right corner was placed first.
    EXPECT_EQ(a.e.capture().bars().top, (areas::Bar{{200, 100}, 60}));
    EXPECT_EQ(a.e.capture().bars().bottom, (areas::Bar{{200, 140}, 60}));
    EXPECT_EQ(a.e.capture().bars().left, (areas::Bar{{200, 100}, 40}));
    EXPECT_EQ(a.e.capture().bars().right, (areas::Bar{{260, 100}, 40}));

    a.e.recordArea(village());
    EXPECT_FALSE(a.e.capture().barsShown() || a.e.capture().propertiesShown());
    // After OK the bars go back to fixed rest places, keeping their last lengths, and both points
    // return to their starts.
    EXPECT_EQ(a.e.capture().bars().top, (areas::Bar{{624, 360}, 60}));
    EXPECT_EQ(a.e.capture().bars().bottom, (areas::Bar{{632, 376}, 60}));
    EXPECT_EQ(a.e.capture().bars().left, (areas::Bar{{656, 240}, 40}));
    EXPECT_EQ(a.e.capture().bars().right, (areas::Bar{{672, 248}, 40}));
    EXPECT_EQ(a.e.capture().point(PointId::First), areas::firstPointStart);
    EXPECT_EQ(a.e.capture().point(PointId::Second), areas::secondPointStart);
    EXPECT_TRUE(a.e.capture().canBeginArea() && !a.e.capture().canApplyArea());
}

TEST(AreaEditor, pointsSharingARowOrColumnFormNoArea)
{
    // Each second point shares a column, a row or both with bunkerFirst.
    for (const Pixel second : {Pixel{100, 90}, Pixel{60, 50}, Pixel{100, 50}}) {
        SCOPED_TRACE(second.x * 1000 + second.y);
        Addon a;
        // A refused apply keeps the capture in PlacingSecond with the bars at rest and no area
        // values, so the user can move the second point and apply again.
        EXPECT_FALSE(a.apply(bunkerFirst, second));
        EXPECT_TRUE(a.e.capture().barsShown());
        EXPECT_EQ(a.e.capture().bars().top, (areas::Bar{{624, 360}, 40}));
        EXPECT_FALSE(a.e.capture().propertiesShown());
        EXPECT_EQ(a.e.capture().state(), areas::CaptureState::PlacingSecond);
        EXPECT_EQ(a.e.capture().area().minX, 0);

        // Moving on and applying again works, and the refusal drew no colour.
        a.e.placePoint(PointId::Second, bunkerSecond);
        const auto rect = a.e.applyArea(a.p);
        ASSERT_TRUE(rect);
        Addon fresh;
        // The refusal must not advance the colour sequence: the retried apply gets the same colour
        // as a fresh editor's first apply.
        EXPECT_EQ(rect->penColour, fresh.apply(bunkerFirst, bunkerSecond)->penColour);
    }
}

TEST(AreaEditor, penColoursRepeatFromRunToRun)
{
    // Two editors that apply the same rectangle 20 times draw the same colours in the same order;
    // more than 15 distinct values shows the sequence varies.
    Addon a, b;
    std::vector<std::uint32_t> first, second;
    for (int i = 0; i < 20; ++i) {
        first.push_back(a.apply(bunkerFirst, bunkerSecond)->penColour);
        second.push_back(b.apply(bunkerFirst, bunkerSecond)->penColour);
    }
    EXPECT_EQ(first, second);
    EXPECT_GT(std::set<std::uint32_t>(first.begin(), first.end()).size(), 15u);
    for (auto c : first)
        EXPECT_LE(c, 65534u);
}

TEST(AreaEditor, okRecordsTheAreasLines)
{
    AreaProperties all;
    all.name = "West";
    all.priorityText = "-3";
    all.base = all.controlPoint = all.strugglingPoint = all.airfield = all.flank = all.center = true;
    all.lightVehicles = all.heavyVehicles = true;
    all.side = Side::Team2;

    AreaProperties plain;
    plain.name = "  ";
    plain.priorityText = "  250";
    plain.side = Side::Neutral;

    struct Case {
        const char* why;
        int worldSize, scale;
        Pixel first, second;
        AreaProperties in;
        Lines entries, createLines, flagBlocks, orderBlocks, sideLines;
    };
    // Entries read "name [ minX;minY / centreX;centreY ] ==> Prio. [priority]" and the create line
    // carries the same numbers. Flag and order blocks start with their count, and order positions
    // lie 10 below the centre on both axes (Bunker 320-10=310, 1768-10=1758). Every case has an
    // Infantry order, Car follows light vehicles, and with both vehicle boxes Tank follows too;
    // sides write 1, 2 or 0.
    const Case cases[] = {
        {"Bunker",
         2048,
         4,
         bunkerFirst,
         bunkerSecond,
         bunker(),
         {"Bunker [ 240;1688 / 320;1768 ] ==> Prio. [50]"},
         {"aiStrategicArea.create Bunker 240/1688 320/1768 50", " "},
         {"1", "aiStrategicArea.addObjectTypeFlag Base"},
         {"2", "AIStrategicArea.setOrderPosition Infantry 310/1758", "AIStrategicArea.setOrderPosition Car 310/1758"},
         {"aiStrategicArea.setSide 1"}},
        {"every box, left of the picture; flag words spelt as the game compares them",
         4096,
         8,
         {-10, 100},
         {20, 140},
         all,
         {"West [ -80;2976 / 40;3136 ] ==> Prio. [-3]"},
         {"aiStrategicArea.create West -80/2976 40/3136 -3", " "},
         {"6", "aiStrategicArea.addObjectTypeFlag Base", "aiStrategicArea.addObjectTypeFlag ControlPoint",
          "aiStrategicArea.addObjectTypeFlag StrongPoint", "aiStrategicArea.addObjectTypeFlag AirField",
          "aiStrategicArea.addObjectTypeFlag Flank", "aiStrategicArea.addObjectTypeFlag Centre"},
         {"3", "AIStrategicArea.setOrderPosition Infantry 30/3126", "AIStrategicArea.setOrderPosition Car 30/3126",
          "AIStrategicArea.setOrderPosition Tank 30/3126"},
         {"aiStrategicArea.setSide 2"}},
        {"nothing ticked, blank name, centre below 10",
         1024,
         2,
         {0, 500},
         {10, 520},
         plain,
         {"   [ 0;-16 / 10;4 ] ==> Prio. [250]"},
         {"aiStrategicArea.create    0/-16 10/4 250", " "},
         {"0"},
         {"1", "AIStrategicArea.setOrderPosition Infantry 0/-6"},
         {"aiStrategicArea.setSide 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Addon a;
        a.p.worldSize = c.worldSize;
        a.p.mapScale = c.scale;
        a.record(c.first, c.second, c.in);
        EXPECT_EQ(a.e.recorded().entries(), c.entries);
        EXPECT_EQ(a.e.recorded().createLines().lines(), c.createLines);
        // pendingNames holds each recorded name until the walk uses it.
        EXPECT_EQ(a.e.recorded().pendingNames().lines(), Lines{c.in.name});
        EXPECT_EQ(a.e.recorded().flagBlocks().lines(), c.flagBlocks);
        EXPECT_EQ(a.e.recorded().orderBlocks().lines(), c.orderBlocks);
        EXPECT_EQ(a.e.recorded().sideLines().lines(), c.sideLines);
        EXPECT_EQ(a.e.recorded().lastName(), c.in.name);
    }
}

TEST(AreaEditor, okRecordsTheLastAppliedRectangle)
{
    Addon a;
    ASSERT_TRUE(a.apply(bunkerFirst, bunkerSecond));
    // A move after applying changes the point but not what OK records: recordArea takes the
    // rectangle of the last applyArea.
    a.e.move(Direction::Right, "30");
    a.e.recordArea(bunker());
    EXPECT_EQ(a.e.recorded().createLines().at(0), "aiStrategicArea.create Bunker 240/1688 320/1768 50");
}

TEST(AreaEditor, aRefusedOkRecordsNothingAndKeepsThePanelOpen)
{
    struct Case {
        const char* why;
        std::function<void(AreaProperties&)> change;
        std::string message;
        std::string areaName;
    };
    // The priority must be an integer with nothing after it, so the field's hint text and a
    // trailing blank are both refused.
    const Case cases[] = {
        {"empty name", [](AreaProperties& in) { in.name.clear(); }, "Enter a valid name", "Bunker"},
        {"no side", [](AreaProperties& in) { in.side = Side::None; }, areas::chooseSide, "Bunker"},
        {"initial priority text", [](AreaProperties& in) { in.priorityText = "Priority (from 1 - 200)"; },
         "'Priority (from 1 - 200)' is not a valid integer value.", "Hill"},
        {"priority with a trailing blank", [](AreaProperties& in) { in.priorityText = "5 "; },
         "'5 ' is not a valid integer value.", "Hill"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Addon a;
        a.record(villageFirst, villageSecond, bunker());
        // A copy of the editor after the first area is the baseline that every list must still
        // equal after the refused OK.
        const AreaEditor before = a.e;
        ASSERT_TRUE(a.apply(bunkerFirst, bunkerSecond));

        AreaProperties in = bunker();
        in.name = "Hill";
        c.change(in);
        EXPECT_EQ(errorOf([&] { a.e.recordArea(in); }), c.message);
        // lastName stays at the first area's name, so a refusal does not take over the new name
        // either.
        EXPECT_EQ(a.e.recorded().lastName(), c.areaName);
        EXPECT_EQ(a.e.recorded().entries(), before.recorded().entries());
        // Pointers to the member functions let one loop compare all five line lists.
        for (auto list : {&RecordedAreas::createLines, &RecordedAreas::pendingNames, &RecordedAreas::flagBlocks,
                          &RecordedAreas::orderBlocks, &RecordedAreas::sideLines})
            EXPECT_EQ((a.e.recorded().*list)(), (before.recorded().*list)());
        EXPECT_TRUE(a.e.capture().propertiesShown());

        // The panel is still usable once the field is put right.
        a.e.recordArea(bunker());
        // Two entries and two side lines: the first Bunker and the one recorded after the
        // correction, none from the refusal.
        EXPECT_EQ(a.e.recorded().entries().size(), 2u);
        EXPECT_EQ(a.e.recorded().sideLines().count(), 2u);
    }
}

TEST(AreaEditor, movingAPointMatchesPlacingIt)
{
    Addon byMoves, byPlacing;
    AreaEditor& e = byMoves.e;
    // The moves bring the first point from 304,264 to bunkerFirst 100,50; after applyFirstPoint
    // the second goes from 341,264 to bunkerSecond 60,90.
    e.beginArea();
    e.move(Direction::Left, "204");
    e.move(Direction::Up, "214");
    e.applyFirstPoint();
    e.move(Direction::Left, "281");
    e.move(Direction::Up, "174");
    for (const PointId p : {PointId::First, PointId::Second}) {
        SCOPED_TRACE(int(p));
        EXPECT_EQ(e.capture().point(p), p == PointId::First ? bunkerFirst : bunkerSecond);
    }
    ASSERT_TRUE(e.applyArea(byMoves.p));
    e.recordArea(bunker());
    byPlacing.record(bunkerFirst, bunkerSecond, bunker());

    for (auto* a : {&byMoves, &byPlacing}) {
        // With one area the first walk step already writes the script, so both editors must write
        // identical files.
        a->e.openNeighbourWalk();
        EXPECT_EQ(a->next().next, areas::WalkNext::ScriptWritten);
    }
    EXPECT_EQ(testsupport::readFile(byMoves.scriptPath()), testsupport::readFile(byPlacing.scriptPath()));
    EXPECT_EQ(byMoves.e.recorded().entries(), byPlacing.e.recorded().entries());
}

TEST(AreaEditor, theWalkWritesTheScriptOfBunkerAndVillage)
{
    Addon a;
    a.record(bunkerFirst, bunkerSecond, bunker());
    a.record(villageFirst, villageSecond, village());
    // Until the walk opens, the heading shows its idle text.
    EXPECT_FALSE(a.e.walk().shown());
    EXPECT_EQ(a.e.walk().heading(), "Area");

    a.e.openNeighbourWalk();
    EXPECT_TRUE(a.e.walk().shown());
    EXPECT_EQ(a.e.walk().heading(), "Bunker ist Nachbar von: ");
    // Every recorded area is a candidate, unticked, and the first step names the first recorded
    // area.
    EXPECT_EQ(a.e.walk().candidates(), (std::vector<areas::Candidate>{{"Bunker", false}, {"Village", false}}));

    // The script is written only after the last area's step, so nothing is on disk after Bunker's.
    const auto first = a.next({false, true});
    EXPECT_EQ(first.next, areas::WalkNext::Nothing);
    EXPECT_EQ(a.e.walk().heading(), "Village ist Nachbar von: ");
    EXPECT_EQ(a.e.walk().candidates(), (std::vector<areas::Candidate>{{"Bunker", false}, {"Village", false}}));
    EXPECT_FALSE(std::filesystem::exists(a.scriptPath()));

    const auto last = a.next({true, false});
    // The result gives the file name and its folder with "/" for the caller to open. Once written,
    // the pending lists and assembled script are cleared, while the create lines stay at two per
    // area.
    EXPECT_EQ(last.next, areas::WalkNext::ScriptWritten);
    EXPECT_EQ(last.fileName, "StrategicAreas.con");
    EXPECT_EQ(last.workingFolder, a.p.addonFolder + "AI/");
    EXPECT_EQ(a.e.walk().heading(), " ist Nachbar von: ");
    EXPECT_EQ(testsupport::readFile(a.scriptPath()), golden("bunker-village"));
    EXPECT_TRUE(a.e.recorded().pendingNames().empty() && a.e.recorded().flagBlocks().empty()
                && a.e.recorded().orderBlocks().empty() && a.e.recorded().sideLines().empty());
    EXPECT_TRUE(a.e.walk().scriptLines().empty());
    EXPECT_EQ(a.e.recorded().createLines().count(), 4u);
}

TEST(AreaEditor, walkEdgeCasesGiveTheirScripts)
{
    struct Case {
        const char* name;
        std::function<void(Addon&)> run;
    };
    // Each case's name is also the folder of its golden file.
    const Case cases[] = {
        {"single-area",
         [](Addon& a) {
             AreaProperties depot;
             depot.name = "Depot";
             depot.priorityText = "7";
             depot.side = Side::Team2;
             a.record({100, 180}, {120, 200}, depot);
             a.e.openNeighbourWalk();
             EXPECT_EQ(a.next().next, areas::WalkNext::ScriptWritten);
         }},
        {"banner-twice",
         [](Addon& a) {
             a.record(bunkerFirst, bunkerSecond, bunker());
             a.record(villageFirst, villageSecond, village());
             a.e.openNeighbourWalk();
             a.e.openNeighbourWalk();
             // Opening the walk twice lists every area twice.
             EXPECT_EQ(a.e.walk().candidates().size(), 4u);
             a.next({false, true, false, true});
             a.next();
         }},
        {"recorded-after-banner",
         [](Addon& a) {
             a.record(bunkerFirst, bunkerSecond, bunker());
             a.e.openNeighbourWalk();
             a.record(villageFirst, villageSecond, village());
             // An area recorded after the walk opened is no candidate, but it still gets its own
             // step after Bunker's.
             EXPECT_EQ(a.e.walk().candidates(), (std::vector<areas::Candidate>{{"Bunker", false}}));
             a.next();
             EXPECT_EQ(a.e.walk().heading(), "Village ist Nachbar von: ");
             EXPECT_EQ(a.next({true}).next, areas::WalkNext::ScriptWritten);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Addon a;
        c.run(a);
        EXPECT_EQ(testsupport::readFile(a.scriptPath()), golden(c.name));
    }
}

TEST(AreaEditor, nextOneWithNothingPendingChangesNothing)
{
    // Banner before any area.
    Addon early;
    early.e.openNeighbourWalk();
    // With nothing recorded the heading has an empty name, and a step neither writes a script nor
    // adds walk lines.
    EXPECT_EQ(early.e.walk().heading(), " ist Nachbar von: ");
    EXPECT_EQ(early.next().next, areas::WalkNext::Nothing);
    EXPECT_TRUE(early.e.walk().walkLines().empty());
    EXPECT_FALSE(std::filesystem::exists(early.scriptPath()));

    // After a complete walk: the script stays as written, the ticks as the user set them.
    Addon a;
    a.record(bunkerFirst, bunkerSecond, bunker());
    a.e.openNeighbourWalk();
    a.next();
    const auto aread = a.e.walk().walkLines();
    testsupport::writeFile(a.scriptPath(), "edited by hand\r\n");
    // Once the script is written a further step does nothing: the file edited by hand stays, the
    // walk lines stay and the given tick is kept.
    EXPECT_EQ(a.next({true}).next, areas::WalkNext::Nothing);
    EXPECT_EQ(a.e.walk().walkLines(), aread);
    EXPECT_TRUE(a.e.walk().candidates().at(0).ticked);
    EXPECT_EQ(testsupport::readFile(a.scriptPath()), "edited by hand\r\n");
}

TEST(AreaEditor, aFailedScriptWriteIsRepeatedByTheNextStep)
{
    Addon a;
    // Without the AI folder the script cannot be created, so the last step fails.
    std::filesystem::remove_all(a.scriptPath().parent_path());
    a.record(bunkerFirst, bunkerSecond, bunker());
    a.record(villageFirst, villageSecond, village());
    a.e.openNeighbourWalk();
    a.next({false, true});
    EXPECT_EQ(errorOf([&] {
                  a.next({true, false});
              }),
              "Cannot create file \"" + slashed(a.p.addonFolder + "AI\\StrategicAreas.con") + "\".");
    EXPECT_EQ(a.e.walk().scriptLines().count(), 22u);  // assembled, not yet cleared

    // A further step retries the same write without new ticks, and fails the same way while the
    // folder is missing.
    EXPECT_EQ(errorOf([&] { a.next(); }),
              "Cannot create file \"" + slashed(a.p.addonFolder + "AI\\StrategicAreas.con") + "\".");
    std::filesystem::create_directories(a.scriptPath().parent_path());
    // Once the folder exists the retry writes the same script and clears the assembled lines.
    const auto retry = a.next();
    EXPECT_EQ(retry.next, areas::WalkNext::ScriptWritten);
    EXPECT_EQ(retry.workingFolder, a.p.addonFolder + "AI/");
    EXPECT_EQ(testsupport::readFile(a.scriptPath()), golden("bunker-village"));
    EXPECT_TRUE(a.e.walk().scriptLines().empty());

    // Written once: a further step has nothing to do.
    std::filesystem::remove(a.scriptPath());
    EXPECT_EQ(a.next().next, areas::WalkNext::Nothing);
    EXPECT_FALSE(std::filesystem::exists(a.scriptPath()));
}

TEST(AreaEditor, aLaterWalkWritesEveryAreaOfTheRun)
{
    Addon a;
    a.record(bunkerFirst, bunkerSecond, bunker());
    a.e.openNeighbourWalk();
    a.next();
    a.record(villageFirst, villageSecond, village());
    // Recording Village after a finished walk gives the walk a new step, and the script it writes
    // holds both areas, as in the recorded-after-banner case.
    EXPECT_EQ(a.next({true}).next, areas::WalkNext::ScriptWritten);
    EXPECT_EQ(testsupport::readFile(a.scriptPath()), golden("recorded-after-banner"));
}

TEST(AreaEditor, aProposalIsRecordedAndWalkedWithItsNeighboursTicked)
{
    Addon a;
    a.record(bunkerFirst, bunkerSecond, bunker());  // by hand, before the proposal
    const std::vector<areas::ControlPoint> points = {
        {"Bunker", 320, 1768, 1, 80, true, 0},  // Bunker's own square: left out
        {"West Hill", 600, 1000, 0, 20, false, 30},
        {"Harbour", 1560, 348, 2, 44, true, 0},
    };
    // recordedNames lets the proposal leave out the square named after an area already recorded;
    // "West Hill" is recorded as "West_Hill".
    const areas::Proposal proposal = areas::proposeAreas(points, {2048, 4}, a.e.recordedNames());
    EXPECT_EQ(a.e.recordProposal(proposal, a.p), 2u);
    EXPECT_EQ(a.e.recordProposal(proposal, a.p), 0u);  // made again: nothing new
    ASSERT_EQ(a.e.recorded().areas().size(), 3u);
    EXPECT_EQ(a.e.recorded().entries()[1], "West_Hill [ 580;980 / 600;1000 ] ==> Prio. [30]");
    // The neighbour named after the left-out square names the recorded Bunker.
    EXPECT_EQ(a.e.recorded().areas()[1].neighbours, (Lines{"Bunker", "Harbour"}));

    a.e.openNeighbourWalk();
    EXPECT_EQ(a.e.walk().candidates(),
              (std::vector<areas::Candidate>{{"Bunker", false}, {"West_Hill", false}, {"Harbour", false}}));
    a.next();  // Bunker, recorded by hand: nothing ticked
    // West_Hill's step comes with its proposed neighbours Bunker and Harbour already ticked.
    EXPECT_EQ(a.e.walk().candidates(),
              (std::vector<areas::Candidate>{{"Bunker", true}, {"West_Hill", false}, {"Harbour", true}}));
    a.next({true, false, true});
    // Harbour's step shows its proposed neighbour West_Hill ticked.
    EXPECT_EQ(a.e.walk().candidates(),
              (std::vector<areas::Candidate>{{"Bunker", false}, {"West_Hill", true}, {"Harbour", false}}));
    EXPECT_EQ(a.next({false, true, false}).next, areas::WalkNext::ScriptWritten);

    const std::string script = testsupport::readFile(a.scriptPath());
    // The fragments include their "\r\n" endings, so the search also checks how the lines are
    // ended.
    for (const char* line :
         {"aiStrategicArea.create Harbour 1516/304 1560/348 100\r\n",
          "aiStrategicArea.setActive West_Hill\r\nAIStrategicArea.addNeighbour Bunker\r\n"
          "AIStrategicArea.addNeighbour Harbour\r\naiStrategicArea.addObjectTypeFlag ControlPoint\r\n"
          "AIStrategicArea.setOrderPosition Infantry 600/1000\r\n"
          "AIStrategicArea.setOrderPosition Car 600/1000\r\n"
          "AIStrategicArea.setOrderPosition Tank 600/1000\r\naiStrategicArea.setSide 0\r\n",
          "aiStrategicArea.addObjectTypeFlag Base\r\naiStrategicArea.addObjectTypeFlag "
          "ControlPoint\r\nAIStrategicArea.setOrderPosition Infantry 1560/348\r\n"})
        EXPECT_NE(script.find(line), std::string::npos) << line;
}

TEST(AreaEditor, recordedAreasCanBeChangedUntilTheWalkBegins)
{
    Addon a;
    a.record(bunkerFirst, bunkerSecond, bunker());
    a.record(villageFirst, villageSecond, village());
    // Neighbours are set by index before the walk, and they follow a later rename.
    a.e.setAreaNeighbours(0, {"Village"});

    AreaProperties town = village();
    town.name = "Town";
    town.priorityText = "70";
    town.side = Side::Team2;
    // The change replaces area 1 in place: x 210*4=840 to 250*4=1000, y 2048-150*4=1448 to
    // 2048-110*4=1608, centre 920,1528; its create line is at index 2 because each area holds two.
    a.e.changeArea(1, {210, 110}, {250, 150}, town, a.p);
    EXPECT_EQ(a.e.recorded().entries()[1], "Town [ 840;1448 / 920;1528 ] ==> Prio. [70]");
    EXPECT_EQ(a.e.recorded().createLines().at(2), "aiStrategicArea.create Town 840/1448 920/1528 70");
    EXPECT_EQ(a.e.recorded().pendingNames().lines(), (Lines{"Bunker", "Town"}));
    EXPECT_EQ(a.e.recorded().sideLines().lines(), (Lines{"aiStrategicArea.setSide 1", "aiStrategicArea.setSide 2"}));
    EXPECT_EQ(a.e.recorded().areas()[0].neighbours, Lines{"Town"});  // follows the rename

    // Refused changes change nothing.
    const auto entries = a.e.recorded().entries();
    AreaProperties unnamed = town;
    unnamed.name.clear();
    const struct {
        const char* why;
        std::function<void()> step;
        const char* message;
    } refused[] = {
        {"empty name",
         [&] {
             a.e.changeArea(1, {210, 110}, {250, 150}, unnamed, a.p);
         },
         areas::enterValidName},
        {"no area", [&] { a.e.removeArea(2); }, "List index out of bounds (2)."},
        {"corners in one column",
         [&] {
             a.e.changeArea(1, {210, 110}, {210, 150}, town, a.p);
         },
         nullptr},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.why);
        const std::string message = errorOf(r.step);
        EXPECT_FALSE(message.empty());
        if (r.message) {
            EXPECT_EQ(message, r.message);
        }
        EXPECT_EQ(a.e.recorded().entries(), entries);
    }

    // Removing area 0 drops its pending name and its pair of create lines.
    a.e.removeArea(0);
    EXPECT_EQ(a.e.recorded().pendingNames().lines(), Lines{"Town"});
    EXPECT_EQ(a.e.recorded().createLines().count(), 2u);

    // Not while an area is being made, nor once the walk has begun.
    a.e.beginArea();
    // While a new area is being captured, recorded areas cannot be edited; after its OK they can
    // again, until openNeighbourWalk.
    EXPECT_FALSE(a.e.canEditAreas());
    EXPECT_FALSE(errorOf([&] { a.e.removeArea(0); }).empty());
    ASSERT_TRUE(a.apply(bunkerFirst, bunkerSecond));
    a.e.recordArea(bunker());
    EXPECT_TRUE(a.e.canEditAreas());
    a.e.openNeighbourWalk();
    EXPECT_FALSE(a.e.canEditAreas());
    EXPECT_FALSE(errorOf([&] { a.e.setAreaNeighbours(0, {}); }).empty());
    EXPECT_EQ(a.e.recorded().areas().size(), 2u);
}
