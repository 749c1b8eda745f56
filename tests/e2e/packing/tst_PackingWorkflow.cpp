// The first packing, the pathmap import and the final packing with the real batch
// runner and archive tools.
#include "generate/GenerateAddon.h"
#include "lines/LineList.h"
#include "packing/FinalPacking.h"
#include "packing/FirstPacking.h"
#include "packing/PathmapImport.h"

#include "E2eSupport.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace tarvelon;
using packing::WaitStatus;
using testsupport::archiveContents;
using testsupport::folderContents;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// A program folder with the small map unpacked and inspected, and a game folder.
struct PackingWorkflow : ::testing::Test {
    // Each test gets its own temporary folder, so runs never see each other's archives.
    TempDir dir;
    project::MapProject p;

    // Copies the small-map templates and map into the program layout and fills the project fields
    // the packing steps read; folder paths use backslashes and end in one.
    PackingWorkflow()
    {
        testsupport::makeProgramLayout(dir.path());
        testsupport::copyFixture("generate/small-map/templates", dir / "temp/con files");
        testsupport::copyFixture("generate/small-map/map", dir / "bf1942/levels/small");
        p.programFolder = dir.folder();
        p.mapName = "small";
        p.levelFolder = p.programFolder + "bf1942\\levels\\small\\";
        p.gamePath = dir.folder() + "game\\";
        p.worldSize = 2048;
        p.mapScale = 4;
    }
};

}  // namespace

TEST_F(PackingWorkflow, generatedAddonIsPackedThenGetsItsPathmapsAndIsPackedAgain)
{
    testsupport::BuiltTools tools;
    // The generated addon lands in bf1942/levels/small_001, the folder each archive is compared
    // against below.
    p.addonFolder = generate::generateAddonScripts(p, false, false).addonFolder;
    const fs::path addon = dir / "bf1942/levels/small_001";
    const fs::path archive = dir / "out/small_001.rfa";
    fs::create_directories(dir / "out");

    // The target has no extension; the checks below expect out/small_001.rfa plus a second copy,
    // small_001.rfa, in the program folder.
    packing::FirstPacking first(p, dir.folder() + "out/small_001");
    ASSERT_EQ(testsupport::waitFor(first).message, "");
    // Saves the state that importPathmaps later reads in a fresh project.
    packing::writePathmapState(p);
    // Every addon file under the map's own level path, byte for byte.
    const auto packed = archiveContents(archive);
    EXPECT_EQ(packed, folderContents(addon, "bf1942/levels/small"));
    EXPECT_EQ(archiveContents(dir / "small_001.rfa"), packed);
    ASSERT_TRUE(packed.count("bf1942/levels/small/ai.con"));
    // The first pack's ai.con must still hold ai.createallmaps; the final pack is later expected
    // to drop it.
    ASSERT_GE(lines::LineList::fromBytes(packed.at("bf1942/levels/small/ai.con")).indexOf("ai.createallmaps"), 0);

    // The game made its pathmaps; a new run of the program imports them.
    const fs::path pathmaps = dir / "game/bf1942/levels/small/Pathfinding";
    // Only some of these are expected in the final archive: tank0Level0Map8Bit.raw and
    // Infantry1Level1Map.raw go in, while Tank0Level0Map8Bit.raw, Infantry1Level0Map8Bit.raw and
    // notes.txt stay out.
    for (const char* name :
         {"Infantry1Level0Map8Bit.raw", "Car4Level0Map8Bit.raw", "Tank0Level0Map8Bit.raw", "Boat2Level0Map8Bit.raw",
          "Landingcraft3Level0Map8Bit.raw", "tank0Level0Map8Bit.raw", "Infantry1Level1Map.raw", "notes.txt"})
        writeFile(pathmaps / name, std::string("pathmap ") + name);
    // A project holding only the program folder stands for the new run; importPathmaps must
    // restore the addon archive path from the saved state.
    project::MapProject next;
    next.programFolder = p.programFolder;
    packing::importPathmaps(next);
    EXPECT_EQ(next.addonArchivePath, dir.folder() + "out/small_001");

    packing::FinalPacking final(next);
    ASSERT_EQ(testsupport::waitFor(final).message, "");
    const auto finalContents = archiveContents(archive);
    // The final archive must again mirror the addon folder exactly, imported pathmaps included.
    EXPECT_EQ(finalContents, folderContents(addon, "bf1942/levels/small"));
    EXPECT_EQ(finalContents.at("bf1942/levels/small/Pathfinding/tank0Level0Map8Bit.raw"),
              "pathmap tank0Level0Map8Bit.raw");
    EXPECT_EQ(finalContents.at("bf1942/levels/small/Pathfinding/Infantry1Level1Map.raw"),
              "pathmap Infantry1Level1Map.raw");
    for (const char* absent : {"Infantry1Level0Map8Bit.raw", "Tank0Level0Map8Bit.raw", "notes.txt"})
        EXPECT_FALSE(finalContents.count(std::string("bf1942/levels/small/Pathfinding/") + absent)) << absent;
    const auto aiCon = lines::LineList::fromBytes(finalContents.at("bf1942/levels/small/ai.con"));
    EXPECT_EQ(aiCon.indexOf("ai.createallmaps"), -1);
    // One line fewer than the first pack, so only the createallmaps line is removed.
    EXPECT_EQ(aiCon.count() + 1, lines::LineList::fromBytes(packed.at("bf1942/levels/small/ai.con")).count());
}

// A blank in the level name must stay in every entry path, and the output folder itself may
// contain a blank.
TEST_F(PackingWorkflow, levelNameWithABlankIsPackedUnderItsWholeName)
{
    testsupport::BuiltTools tools;
    writeFile(dir / "bf1942/levels/El Alamein_001/ai.con", "ai\r\n");
    writeFile(dir / "bf1942/levels/El Alamein_001/GameTypes/Coop.con", "coop\r\n");
    fs::create_directories(dir / "my addons");
    p.mapName = "El Alamein";

    packing::FirstPacking first(p, dir.folder() + "my addons/El Alamein_001");
    ASSERT_EQ(testsupport::waitFor(first).message, "");
    EXPECT_EQ(archiveContents(dir / "my addons/El Alamein_001.rfa"),
              (std::map<std::string, std::string>{{"bf1942/levels/El Alamein/ai.con", "ai\r\n"},
                                                  {"bf1942/levels/El Alamein/GameTypes/Coop.con", "coop\r\n"}}));
}

TEST_F(PackingWorkflow, aMissingToolEndsBothWaitsWithAMessage)
{
    // A runner with no archive tools makes pack.bat fail, so both packings should end Failed with
    // a message naming the batch.
    testsupport::RunnerWithoutTools runner(dir / "runner-alone");
    writeFile(dir / "bf1942/levels/small_001/ai.con", "ai\r\n");
    fs::create_directories(dir / "out");

    packing::FirstPacking first(p, dir.folder() + "out/small_001");
    const auto firstEnd = testsupport::waitFor(first);
    EXPECT_EQ(firstEnd.state, WaitStatus::State::Failed);
    EXPECT_NE(firstEnd.message.find("\"" + dir.folder() + "pack.bat\" ended with a failure"), std::string::npos)
        << firstEnd.message;

    // The archives of an earlier run lie in both places: still no "Done".
    writeFile(dir / "small_001.rfa", "old");
    writeFile(dir / "out/small_001.rfa", "old");
    // One stale archive is set an hour back; the final packing must still report its failure.
    fs::last_write_time(dir / "small_001.rfa", fs::file_time_type::clock::now() - std::chrono::hours(1));
    packing::FinalPacking final(p);
    const auto finalEnd = testsupport::waitFor(final);
    EXPECT_EQ(finalEnd.state, WaitStatus::State::Failed);
    EXPECT_NE(finalEnd.message.find("ended with a failure"), std::string::npos) << finalEnd.message;
    // The failed final packing leaves the earlier archive in out untouched.
    EXPECT_EQ(readFile(dir / "out/small_001.rfa"), "old");
}
