#include "session/Session.h"

#include "lines/StepError.h"
#include "rfa/ArchiveWriter.h"

#include "TestSupport.h"
#include "ToolSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using namespace tarvelon;
namespace fs = std::filesystem;
using intake::SourceKind;
using session::FirstPackingState;
using testsupport::TempDir;

namespace {

// A program folder with the AI templates and a map "Berlin" (2048) beside it.
struct OneRun {
    TempDir dir;
    TempDir maps;
    session::Session session{project(), "tst_session"};

    project::MapProject project()
    {
        testsupport::makeProgramLayout(dir.path());
        testsupport::copyFixture("generate/small-map/templates", dir / "temp/con files");
        testsupport::copyFixture("window/map-without-cp-templates", maps / "Berlin");
        project::MapProject p;
        p.programFolder = dir.folder();
        return p;
    }
    std::string initCon() const { return maps.folder() + "Berlin/init.con"; }
    std::string addon() const { return dir.folder() + "bf1942\\levels\\Berlin_001\\"; }
};

// A wait that lets the batch end, then reports what the test decides.
session::Wait endingWith(packing::WaitStatus status)
{
    return [status](packing::ArchiveWait& wait) {
        wait.batch().waitFor(std::chrono::seconds(10));
        return status;
    };
}

}  // namespace

TEST(Session, eachStepReturnsWhatItMadeAndTheStateMovesOn)
{
    OneRun r;
    const session::RunState& state = r.session.state();
    EXPECT_EQ(r.session.chooseMap(SourceKind::Unpacked, std::nullopt), std::nullopt);
    EXPECT_TRUE(state.sourceAsked);
    EXPECT_FALSE(state.mapPicked);

    EXPECT_EQ(r.session.chooseMap(SourceKind::Unpacked, r.initCon()), r.maps.folder() + "Berlin/");
    EXPECT_EQ(r.session.mapSource(), r.maps.folder() + "Berlin/");
    EXPECT_TRUE(state.mapPicked && !state.mapConfirmed);
    EXPECT_EQ(r.session.confirmMap(SourceKind::Unpacked).worldSizeText, "2048");
    EXPECT_TRUE(state.mapConfirmed && !state.generated);
    EXPECT_EQ(r.session.levelFolder(), r.maps.folder() + "Berlin/");
    EXPECT_EQ(r.session.addonFolder(), "");

    // The addon folder comes back as a value; the level folder keeps its meaning; the
    // process stays where it was.
    const fs::path before = fs::current_path();
    const session::GeneratedAddon addon = r.session.generate(false, false);
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_TRUE(state.generated);
    EXPECT_EQ(addon.addonFolder, r.addon());
    EXPECT_EQ(r.session.addonFolder(), r.addon());
    EXPECT_EQ(r.session.levelFolder(), r.maps.folder() + "Berlin/");
    ASSERT_EQ(addon.editorEntries.size(), std::size_t(19));
    EXPECT_NE(r.session.loadScript(0).find("setWorldMapSize 2048 2048"), std::string::npos);
    r.session.saveScript(0, "rem changed");
    EXPECT_EQ(testsupport::readFile(r.dir / "bf1942/levels/Berlin_001/ai.con"), "rem changed");
    EXPECT_FALSE(state.areasFinished || state.gameFolderConfirmed || state.mergeUnpacked);

    r.session.confirmGameFolder(r.session.chooseGameFolder("/games/BF/BF1942.exe"));
    EXPECT_EQ(r.session.project().gamePath, "/games/BF/");
    EXPECT_TRUE(state.gameFolderConfirmed);
}

TEST(Session, aFailedStepKeepsTheStateItHad)
{
    OneRun r;
    EXPECT_THROW(r.session.confirmMap(SourceKind::Unpacked), StepError);
    EXPECT_FALSE(r.session.state().mapConfirmed);

    r.session.chooseMap(SourceKind::Unpacked, r.initCon());
    r.session.confirmMap(SourceKind::Unpacked);
    fs::rename(r.dir / "bf1942", r.dir / "elsewhere");
    EXPECT_NE(testsupport::errorOf([&] { r.session.generate(false, false); }).find("levels"), std::string::npos);
    EXPECT_FALSE(r.session.state().generated);
    fs::rename(r.dir / "elsewhere", r.dir / "bf1942");
    r.session.generate(false, false);

    // The first packing: refused before its place is taken, failed or cancelled in its
    // wait (it can be tried again), then done, which writes the pathmap state file.
    testsupport::StubRunner tools(r.dir, "exit 0");
    const auto ignored = endingWith(packing::WaitStatus::done());
    EXPECT_THROW(r.session.packFirst(r.addon() + "inside", ignored), StepError);
    EXPECT_EQ(r.session.state().firstPacking, FirstPackingState::NotStarted);
    fs::create_directories(r.maps / "out");
    const std::string place = r.maps.folder() + "out/Berlin_001";
    EXPECT_EQ(r.session.packFirst(place, endingWith(packing::WaitStatus::failed("Cancelled"))).message, "Cancelled");
    EXPECT_EQ(r.session.state().firstPacking, FirstPackingState::Failed);
    EXPECT_FALSE(fs::exists(r.dir / "temp/pathf.tvl"));
    r.session.packFirst(place, endingWith(packing::WaitStatus::done()));
    EXPECT_EQ(r.session.state().firstPacking, FirstPackingState::Done);
    EXPECT_TRUE(fs::exists(r.dir / "temp/pathf.tvl"));
}

// Check, start, wait, the batch ended well, its files are there: only then is the map
// confirmed.
TEST(Session, anArchiveIsConfirmedOnceItsUnpackingEndedWhole)
{
    OneRun r;
    rfa::packFolder(r.maps / "Berlin", "bf1942/levels/Berlin", r.maps / "Berlin.rfa");
    const std::string archive = r.maps.folder() + "Berlin.rfa";
    {
        // A batch that ends well but unpacks nothing.
        testsupport::StubRunner idle(r.dir, "exit 0");
        r.session.chooseMap(SourceKind::Archive, archive);
        r.session.waitForUnpacking();
    }
    EXPECT_FALSE(r.session.unpacking());
    EXPECT_NE(testsupport::errorOf([&] { r.session.confirmMap(SourceKind::Archive); }).find("init"), std::string::npos);
    EXPECT_FALSE(r.session.state().mapConfirmed);

    testsupport::BuiltTools tools;
    r.session.chooseMap(SourceKind::Archive, archive);
    r.session.waitForUnpacking();
    EXPECT_EQ(r.session.confirmMap(SourceKind::Archive).archiveText, "Is - RFA");
    EXPECT_EQ(r.session.project().mapName, "Berlin");
    EXPECT_EQ(r.session.levelFolder(), r.dir.folder() + "bf1942\\levels\\Berlin\\");
}

namespace {

using areas::PointId;

// The generated addon of a 2048 map (4 world units per pixel), as the area steps find it.
struct AreasRun {
    TempDir dir;
    session::Session session{project(), "tst_session"};

    project::MapProject project()
    {
        std::filesystem::create_directories(dir / "bf1942/levels/Berlin_001/AI");
        project::MapProject p;
        p.programFolder = dir.folder();
        p.mapName = "Berlin";
        p.addonFolder = p.programFolder + "bf1942\\levels\\Berlin_001\\";
        p.worldSize = 2048;
        p.mapScale = 4;
        return p;
    }
    fs::path script() const { return dir / "bf1942/levels/Berlin_001/AI/StrategicAreas.con"; }
    const std::vector<areas::RecordedArea>& recorded() const { return session.editor().recorded().areas(); }
    std::pair<areas::Pixel, areas::Pixel> corners(std::size_t i) const
    {
        return areas::pixelsOf(recorded()[i].area, session.project());
    }

    void capture(areas::Pixel first, areas::Pixel second, const areas::AreaProperties& properties)
    {
        session.beginArea();
        session.placeAreaPoint(PointId::First, first);
        session.applyFirstPoint();
        session.placeAreaPoint(PointId::Second, second);
        session.applyArea();
        session.recordArea(properties);
    }
};

areas::AreaProperties named(const std::string& name)
{
    areas::AreaProperties a;
    a.name = name;
    a.priorityText = "50";
    a.side = areas::Side::Team1;
    return a;
}

// Two control points a map apart: two areas, each the other's neighbour.
areas::LevelContent twoControlPoints()
{
    areas::LevelContent level;
    level.controlPoints = {{"Hill", 600, 600, 1, 20, false, 0}, {"Farm", 1200, 1200, 2, 20, false, 0}};
    return level;
}

}  // namespace

TEST(Session, theAreaStepsRecordChangeAndWalkUntilTheAreasAreFinished)
{
    AreasRun r;
    session::Session& s = r.session;
    s.mainWindowShown();
    s.beginArea();
    s.placeAreaPoint(PointId::First, {100, 50});
    s.applyFirstPoint();
    s.placeAreaPoint(PointId::Second, {40, 90});
    s.moveAreaPoint(areas::Direction::Right, "20");
    EXPECT_EQ(s.editor().capture().point(PointId::Second), (areas::Pixel{60, 90}));
    const auto drawn = s.applyArea();
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->corner1, (areas::Pixel{100, 50}));
    EXPECT_EQ(drawn->corner2, (areas::Pixel{60, 90}));
    s.recordArea(named("Bunker"));
    ASSERT_EQ(r.recorded().size(), std::size_t(1));
    EXPECT_TRUE(s.editor().capture().canBeginArea());

    // Proposed from the level as read; proposed again, nothing is new; nothing to
    // propose says why.
    const session::RecordedProposal proposed = s.recordProposedAreas(twoControlPoints());
    EXPECT_EQ(proposed.proposal.areas.size(), std::size_t(2));
    EXPECT_EQ(proposed.recorded, std::size_t(2));
    EXPECT_EQ(s.recordProposedAreas(twoControlPoints()).recorded, std::size_t(0));
    areas::LevelContent none;
    none.message = areas::noControlPoints;
    const session::RecordedProposal nothing = s.recordProposedAreas(none);
    EXPECT_TRUE(nothing.proposal.areas.empty());
    EXPECT_EQ(nothing.proposal.message, areas::noControlPoints);
    ASSERT_EQ(r.recorded().size(), std::size_t(3));
    EXPECT_EQ(r.recorded()[2].neighbours, std::vector<std::string>{"Hill"});

    // "Selected area" keeps the corners, takes the properties and neighbours; a rename
    // reaches the other areas' neighbours. A drag keeps the properties.
    const auto hill = r.corners(1);
    s.changeArea(1, named("Hilltop"), {"Bunker"});
    EXPECT_EQ(r.recorded()[1].properties.name, "Hilltop");
    EXPECT_EQ(r.recorded()[1].neighbours, std::vector<std::string>{"Bunker"});
    EXPECT_EQ(r.corners(1), hill);
    EXPECT_EQ(r.recorded()[2].neighbours, std::vector<std::string>{"Hilltop"});
    s.reshapeArea(0, {10, 10}, {30, 40});
    EXPECT_EQ(r.corners(0), (std::pair<areas::Pixel, areas::Pixel>{{10, 10}, {30, 40}}));
    EXPECT_EQ(r.recorded()[0].properties.name, "Bunker");
    s.removeArea(2);
    ASSERT_EQ(r.recorded().size(), std::size_t(2));

    // The walk: the areas are finished with the script, also without a window. The
    // reshaped area is there by its corner and centre.
    s.openNeighbourWalk();
    EXPECT_EQ(s.walkNext({false}).next, areas::WalkNext::Nothing);
    EXPECT_FALSE(s.state().areasFinished);
    const areas::WalkStep last = s.walkNext({true});
    EXPECT_EQ(last.next, areas::WalkNext::ScriptWritten);
    EXPECT_EQ(last.fileName, "StrategicAreas.con");
    EXPECT_TRUE(s.state().areasFinished);
    const std::string script = testsupport::readFile(r.script());
    EXPECT_NE(script.find("aiStrategicArea.create Bunker 40/1888 80/1948 50\r\n"), std::string::npos) << script;
    EXPECT_NE(script.find("aiStrategicArea.setActive Hilltop\r\nAIStrategicArea.addNeighbour Bunker\r\n"),
              std::string::npos)
        << script;
}

TEST(Session, aRefusedAreaStepChangesNothing)
{
    AreasRun r;
    session::Session& s = r.session;
    s.mainWindowShown();
    const areas::Pixel before = s.editor().capture().point(PointId::Second);
    EXPECT_THROW(s.moveAreaPoint(areas::Direction::Left, "two"), StepError);
    EXPECT_EQ(s.editor().capture().point(PointId::Second), before);

    // "OK" without a name: nothing recorded, the panel stays open.
    s.beginArea();
    s.applyFirstPoint();
    s.moveAreaPoint(areas::Direction::Down, "10");
    ASSERT_TRUE(s.applyArea());
    EXPECT_EQ(testsupport::errorOf([&] { s.recordArea(named("")); }), areas::enterValidName);
    EXPECT_TRUE(r.recorded().empty());
    EXPECT_TRUE(s.editor().capture().propertiesShown());
    // Nor is a proposal recorded while an area is being captured.
    EXPECT_THROW(s.recordProposedAreas(twoControlPoints()), StepError);
    EXPECT_TRUE(r.recorded().empty());
    s.recordArea(named("Bunker"));

    // A change refused is refused whole: neither properties nor neighbours change.
    r.capture({200, 100}, {260, 140}, named("Village"));
    s.changeArea(1, named("Village"), {"Bunker"});
    const auto village = r.corners(1);
    EXPECT_EQ(testsupport::errorOf([&] { s.changeArea(1, named(""), {}); }), areas::enterValidName);
    EXPECT_EQ(r.recorded()[1].properties.name, "Village");
    EXPECT_EQ(r.recorded()[1].neighbours, std::vector<std::string>{"Bunker"});
    EXPECT_THROW(s.reshapeArea(1, {200, 100}, {200, 140}), StepError);
    EXPECT_EQ(r.corners(1), village);
    for (const std::size_t none : {std::size_t(2), std::size_t(7)}) {
        EXPECT_THROW(s.changeArea(none, named("Farm"), {}), StepError);
        EXPECT_THROW(s.reshapeArea(none, {1, 1}, {5, 5}), StepError);
        EXPECT_THROW(s.removeArea(none), StepError);
    }
    EXPECT_EQ(r.recorded().size(), std::size_t(2));

    // Once the walk has begun, recorded areas stay as they are.
    s.openNeighbourWalk();
    EXPECT_THROW(s.changeArea(0, named("Bunker2"), {}), StepError);
    EXPECT_THROW(s.removeArea(0), StepError);
    EXPECT_THROW(s.recordProposedAreas(twoControlPoints()), StepError);
    EXPECT_EQ(r.recorded().size(), std::size_t(2));

    // A script that cannot be written leaves the areas unfinished; the next "Next one"
    // writes it.
    s.walkNext({false});
    fs::remove_all(r.script().parent_path());
    EXPECT_THROW(s.walkNext({true}), StepError);
    EXPECT_FALSE(s.state().areasFinished);
    fs::create_directories(r.script().parent_path());
    EXPECT_EQ(s.walkNext({}).next, areas::WalkNext::ScriptWritten);
    EXPECT_TRUE(s.state().areasFinished);
}
