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
