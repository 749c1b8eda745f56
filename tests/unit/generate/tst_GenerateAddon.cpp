/*
 * Runs the addon generator on the fixture program folder and compares its output, file by file,
 * with golden files for several world sizes and vessel choices. The fixture's level and templates
 * feed generateAddonScripts, which writes the addon folder and temp/stats.tvl and returns the
 * addon folder, the editor entries and any notices. Failure tests read the write order from what
 * exists after a stop: the folders, then ai.con, then the state file, then the rest. Other tests
 * cover a level outside the program folder, a co-op level, a second run over an earlier addon, the
 * 1000 spawn point limit and the two Coop.con texts.
 */
#include "generate/GenerateAddon.h"
#include "generate/ScriptEditor.h"
#include "generate/WiringScripts.h"
#include "lines/StepError.h"

#include "GenerateFixture.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace tarvelon;
using testsupport::errorOf;
using testsupport::fixturePath;
using testsupport::GenerateFixture;
using testsupport::readFile;
using testsupport::slashed;
using testsupport::treeOf;
using testsupport::writeFile;

namespace {

std::string expected(const std::string& name)
{
    return readFile(fixturePath("generate/small-map/expected/" + name));
}

std::string expectedAiCon(int worldSize)
{
    // ai.con is the one output whose golden copy is chosen by world size, e.g. ai-2048.con.
    return testsupport::goldenFile("generate/small-map/expected/ai-" + std::to_string(worldSize) + ".con");
}

std::string mapScript(const GenerateFixture& f, const std::string& name)
{
    // Reads one map script from the fixture level's conquest folder.
    return readFile(f.map() / "conquest" / name);
}

}  // namespace

TEST(GenerateAddon, everyFileMatchesItsGoldenFileForEachSizeAndVesselChoice)
{
    // pathfinding names the golden AIPathFinding variant (neither, ships, landingcraft or both)
    // that matches the two vessel flags.
    struct Case {
        int size;
        bool ships;
        bool landingCraft;
        const char* pathfinding;
    };
    // Each size appears twice and each vessel choice at least once; both and neither each occur
    // with two sizes.
    const Case cases[] = {
        {1024, false, false, "neither"}, {2048, true, false, "ships"}, {4096, false, true, "landingcraft"},
        {2048, true, true, "both"},      {1024, true, true, "both"},   {4096, false, false, "neither"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " " + c.pathfinding);
        // A fresh fixture per case keeps one run's output from meeting the next.
        GenerateFixture f(c.size);
        const auto result = generate::generateAddonScripts(f.p, c.ships, c.landingCraft);

        const fs::path a = f.addon();
        EXPECT_EQ(readFile(a / "ai.con"), expectedAiCon(c.size));
        EXPECT_EQ(readFile(a / "AIPathFinding.con"), expected("AIPathFinding-" + std::string(c.pathfinding) + ".con"));
        EXPECT_EQ(readFile(a / "Coop.con"), expected("Coop.con"));
        EXPECT_EQ(readFile(a / "GameTypes/Coop.con"), expected("Gametypes/Coop.con"));
        EXPECT_EQ(readFile(a / "SinglePlayerAllied.con"), expected("SinglePlayerAllied.con"));
        EXPECT_EQ(readFile(a / "SinglePlayerAxis.con"), expected("SinglePlayerAxis.con"));
        EXPECT_EQ(readFile(a / "SinglePlayer/Bots.con"), expected("Singleplayer/Bots.con"));
        EXPECT_EQ(readFile(a / "SinglePlayer/Skirmish.con"), expected("Singleplayer/Skirmish.con"));
        for (const char* name : {"conditions.con", "strategies.con", "prerequisites.con"})
            EXPECT_EQ(readFile(a / "AI" / name), expected(std::string("AI/") + name)) << name;
        // Every script in the level's conquest folder must reach the addon's SinglePlayer folder
        // unchanged.
        for (const auto& entry : fs::directory_iterator(f.map() / "conquest")) {
            const auto name = entry.path().filename();
            EXPECT_EQ(readFile(a / "SinglePlayer" / name), readFile(entry.path())) << name;
        }
        // The state file holds the world size and the addon folder, each ended by CR LF; for size
        // 2048 it starts with 2048\r\n.
        EXPECT_EQ(readFile(f.dir / "temp/stats.tvl"), std::to_string(c.size) + "\r\n" + f.addonFolder + "\r\n");
        EXPECT_EQ(result.editorEntries, generate::scriptEditorEntries());
        // The golden level raises no notice.
        EXPECT_TRUE(result.notices.empty());
    }
}

TEST(GenerateAddon, writesTheTreeIntoTheFoldersItCreatedAndLeavesTheWorkingFolder)
{
    GenerateFixture f;
    // The working folder is recorded to show the run leaves it as it found it.
    const fs::path before = fs::current_path();
    // StrategicAreas.con is created empty and Pathfinding is an empty folder; only ai.con's size
    // is taken from its golden copy.
    const auto result = generate::generateAddonScripts(f.p, false, false);

    // Paths written as "Gametypes\..." and "Singleplayer\..." land in the created
    // "GameTypes" and "SinglePlayer"; no second spelling of a folder appears.
    EXPECT_EQ(treeOf(f.addon()),
              "AI/\n"
              "AI/StrategicAreas.con 0\n"
              "AI/conditions.con 95\n"
              "AI/prerequisites.con 54\n"
              "AI/strategies.con 77\n"
              "AIPathFinding.con 599\n"
              "Coop.con 480\n"
              "GameTypes/\n"
              "GameTypes/Coop.con 493\n"
              "Pathfinding/\n"
              "SinglePlayer/\n"
              "SinglePlayer/Bots.con 127\n"
              "SinglePlayer/ControlPointTemplates.con 75\n"
              "SinglePlayer/ControlPoints.con 108\n"
              "SinglePlayer/ObjectSpawnTemplates.con 95\n"
              "SinglePlayer/ObjectSpawns.con 264\n"
              "SinglePlayer/Skirmish.con 129\n"
              "SinglePlayer/SoldierSpawnTemplates.con 78\n"
              "SinglePlayer/SoldierSpawns.con 307\n"
              "SinglePlayer/spawnPointManagerSettings.con 58\n"
              "SinglePlayerAllied.con 527\n"
              "SinglePlayerAxis.con 527\n"
              "ai.con "
                  + std::to_string(expectedAiCon(2048).size()) + "\n");
    EXPECT_EQ(result.addonFolder, f.addonFolder);
    // The level folder is still the one intake set.
    EXPECT_EQ(f.p.levelFolder, f.levelFolder);
    EXPECT_EQ(fs::current_path(), before);
}

TEST(GenerateAddon, anUnpackedMapOutsideTheProgramFolderStaysTheSource)
{
    GenerateFixture f(4096);
    testsupport::TempDir elsewhere;
    testsupport::copyFixture("generate/small-map/map", elsewhere / "Small Map");
    // The copy is of the same fixture, so its scripts equal those in f.map() and the content check
    // cannot tell the two apart; the path checks show the project keeps pointing elsewhere.
    f.p.levelFolder = elsewhere.folder() + "Small Map/";

    const auto result = generate::generateAddonScripts(f.p, false, false);
    EXPECT_EQ(f.p.levelFolder, elsewhere.folder() + "Small Map/");
    EXPECT_EQ(result.addonFolder, f.addonFolder);
    EXPECT_EQ(readFile(f.addon() / "SinglePlayer/SoldierSpawns.con"), mapScript(f, "SoldierSpawns.con"));
    // The addon still goes below the program folder, as small_001, next to the 4096 world size.
    EXPECT_EQ(readFile(f.dir / "temp/stats.tvl"), "4096\r\n" + f.p.programFolder + "bf1942\\levels\\small_001\\\r\n");
}

TEST(GenerateAddon, missingLevelsFolderStopsBeforeAnythingIsWritten)
{
    GenerateFixture f;
    fs::remove_all(f.dir / "bf1942/levels");
    // The whole bench tree is captured before the run, so the comparison afterwards shows nothing
    // was created or changed.
    const std::string before = treeOf(f.dir.path());

    EXPECT_EQ(errorOf([&] { generate::generateAddonScripts(f.p, true, true); }),
              "I/O error: cannot enter folder \"" + slashed(f.p.programFolder + "bf1942\\levels\\") + "\".");
    EXPECT_EQ(treeOf(f.dir.path()), before);
    // The level folder keeps its meaning for a further run.
    EXPECT_EQ(f.p.levelFolder, f.levelFolder);
    // No addon folder is recorded when the run fails.
    EXPECT_TRUE(f.p.addonFolder.empty());
}

TEST(GenerateAddon, missingTempFolderStopsAtTheStateFileWithAiConWritten)
{
    GenerateFixture f;
    fs::remove_all(f.dir / "temp");

    EXPECT_EQ(errorOf([&] { generate::generateAddonScripts(f.p, false, false); }),
              "Cannot create file \"" + f.p.programFolder + "temp/stats.tvl\".");
    EXPECT_EQ(readFile(f.addon() / "ai.con"), expectedAiCon(2048));
    // Only the four folders and ai.con exist, so the folders come first, then ai.con, then the
    // state file that failed.
    EXPECT_EQ(treeOf(f.addon()),
              "AI/\nGameTypes/\nPathfinding/\nSinglePlayer/\nai.con " + std::to_string(expectedAiCon(2048).size())
                  + "\n");
}

TEST(GenerateAddon, aCoopLevelWithOnlySinglePlayerTakesItsScriptsFromThereWithNotices)
{
    // Co-op levels have no "Conquest" folder; their map scripts are in "SinglePlayer",
    // and their spawn scripts are written as real levels write them.
    GenerateFixture f(1024, "generate/coop-level/map");
    const auto result = generate::generateAddonScripts(f.p, false, false);

    EXPECT_EQ(readFile(f.addon() / "AIPathFinding.con"),
              readFile(fixturePath("generate/coop-level/expected/AIPathFinding.con")));
    // Every script in this level's SinglePlayer folder is copied unchanged into the addon's
    // SinglePlayer folder.
    for (const auto& entry : fs::directory_iterator(f.map() / "SinglePlayer"))
        EXPECT_EQ(readFile(f.addon() / "SinglePlayer" / entry.path().filename()), readFile(entry.path()))
            << entry.path().filename();
    const std::string singlePlayer = (f.map() / "SinglePlayer").string();
    // Two notices, in order: where the scripts came from, then the one position line dropped
    // because its X is not a number.
    const std::vector<std::string> notices = {
        "The map scripts come from the level's \"SinglePlayer\" folder (\"" + singlePlayer
            + "/\"): no folder before it in Conquest, SinglePlayer, Coop, TDM, Ctf holds both SoldierSpawns.con and "
              "ObjectSpawns.con.",
        "\"" + singlePlayer
            + "/SoldierSpawns.con\": 1 position line was left out, the game cannot place them (X or Z is not a "
              "number). The first is line 10: Object.absolutePosition v_arg1/30/600",
    };
    EXPECT_EQ(result.notices, notices);
}

TEST(GenerateAddon, aLevelWithoutBothSpawnScriptsInOneFolderStopsBeforeAnythingIsWritten)
{
    // Two levels: one with no folder holding both spawn scripts, and the small map turned into one
    // by removing Conquest's SoldierSpawns.con.
    for (const char* level : {"generate/no-spawn-scripts/map", "generate/small-map/map"}) {
        SCOPED_TRACE(level);
        GenerateFixture f(2048, level);
        // If the file is absent, std::filesystem::remove just returns false.
        fs::remove(f.map() / "conquest/SoldierSpawns.con");  // the small map's Conquest loses one
        const std::string before = treeOf(f.dir.path());

        // The message names the project's map name, small, and the level folder with a trailing
        // slash.
        EXPECT_EQ(
            errorOf([&] { generate::generateAddonScripts(f.p, false, false); }),
            "The level \"small\" has no map scripts: none of its folders Conquest, SinglePlayer, Coop, TDM, Ctf in \""
                + f.map().string() + "/\" holds both SoldierSpawns.con and ObjectSpawns.con.");
        EXPECT_EQ(treeOf(f.dir.path()), before);
        EXPECT_FALSE(fs::exists(f.dir / "temp/stats.tvl"));
    }
}

TEST(GenerateAddon, missingTemplateStopsAndLeavesTheLaterOnesUncopied)
{
    GenerateFixture f;
    fs::remove(f.dir / "temp/con files/strategies.con");

    EXPECT_EQ(errorOf([&] { generate::generateAddonScripts(f.p, false, false); }),
              "Cannot open file \"" + f.p.programFolder + "temp/con files/strategies.con\".");
    // The copies that exist fix the order: conditions before strategies, prerequisites after it,
    // and AIPathFinding.con after the templates.
    EXPECT_TRUE(fs::exists(f.addon() / "AI/conditions.con"));
    EXPECT_FALSE(fs::exists(f.addon() / "AI/prerequisites.con"));
    EXPECT_FALSE(fs::exists(f.addon() / "AIPathFinding.con"));
}

TEST(GenerateAddon, missingMapScriptOtherThanSpawnsIsSkippedSilently)
{
    GenerateFixture f;
    fs::remove(f.map() / "conquest/ControlPointTemplates.con");

    generate::generateAddonScripts(f.p, false, false);
    // Only the missing script is skipped; the scripts after it are still copied, and
    // AIPathFinding.con matches the same golden file as the default run.
    EXPECT_FALSE(fs::exists(f.addon() / "SinglePlayer/ControlPointTemplates.con"));
    EXPECT_EQ(readFile(f.addon() / "SinglePlayer/spawnPointManagerSettings.con"),
              mapScript(f, "spawnPointManagerSettings.con"));
    EXPECT_EQ(readFile(f.addon() / "AIPathFinding.con"), expected("AIPathFinding-neither.con"));
    EXPECT_EQ(readFile(f.addon() / "AI/StrategicAreas.con"), "");
}

TEST(GenerateAddon, secondRunOverwritesWhatItMakesAndKeepsTheRest)
{
    GenerateFixture f;
    generate::generateAddonScripts(f.p, false, false);
    // A file the run does not make, two files it makes edited by hand, then one map script removed
    // and one changed before the second run.
    writeFile(f.addon() / "Pathfinding/Tank0Level0Map8Bit.raw", "pathmap");
    writeFile(f.addon() / "AI/StrategicAreas.con", "aiStrategicArea.create A 1/1 2/2 10\r\n");
    writeFile(f.addon() / "Coop.con", "edited by hand\r\n");
    writeFile(f.addon() / "AI/conditions.con", "edited by hand\r\n");
    const std::string firstCopy = mapScript(f, "ControlPointTemplates.con");
    fs::remove(f.map() / "conquest/ControlPointTemplates.con");
    writeFile(f.map() / "conquest/ControlPoints.con", "changed in the map\r\n");

    // A new intake of the same map, as the user would do for another go.
    f.p.levelFolder = f.levelFolder;
    generate::generateAddonScripts(f.p, true, false);
    // Pathfinding's extra file stays, while StrategicAreas.con, Coop.con and conditions.con are
    // rewritten from scratch.
    EXPECT_EQ(readFile(f.addon() / "Pathfinding/Tank0Level0Map8Bit.raw"), "pathmap");
    EXPECT_EQ(readFile(f.addon() / "AI/StrategicAreas.con"), "");
    EXPECT_EQ(readFile(f.addon() / "Coop.con"), expected("Coop.con"));
    EXPECT_EQ(readFile(f.addon() / "AI/conditions.con"), expected("AI/conditions.con"));
    EXPECT_EQ(readFile(f.addon() / "AIPathFinding.con"), expected("AIPathFinding-ships.con"));
    // A map script gone from the level keeps its earlier copy in the addon, while a changed one is
    // copied anew.
    EXPECT_EQ(readFile(f.addon() / "SinglePlayer/ControlPointTemplates.con"), firstCopy);
    EXPECT_EQ(readFile(f.addon() / "SinglePlayer/ControlPoints.con"), "changed in the map\r\n");
}

TEST(GenerateAddon, startAgainAfterAStopStillCopiesTheMapsOwnScripts)
{
    GenerateFixture f;
    fs::remove_all(f.dir / "temp");
    // The missing temp folder makes the run throw a StepError after ai.con; the level folder must
    // still point at the map.
    EXPECT_THROW(generate::generateAddonScripts(f.p, false, false), StepError);
    ASSERT_EQ(f.p.levelFolder, f.levelFolder);

    // The user mends the program folder and presses "Start" again.
    testsupport::makeProgramLayout(f.dir.path());
    testsupport::copyFixture("generate/small-map/templates", f.dir / "temp/con files");
    const auto result = generate::generateAddonScripts(f.p, false, false);
    EXPECT_EQ(f.p.levelFolder, f.levelFolder);
    EXPECT_EQ(result.addonFolder, f.addonFolder);
    EXPECT_EQ(readFile(f.addon() / "SinglePlayer/SoldierSpawns.con"), mapScript(f, "SoldierSpawns.con"));
    EXPECT_EQ(readFile(f.addon() / "AIPathFinding.con"), expected("AIPathFinding-neither.con"));
    // 19 is the number of .con files in the full addon tree of a first run.
    EXPECT_EQ(result.editorEntries.size(), 19u);
}

TEST(GenerateAddon, spawnPointsBeyondTheFirstThousandAreLeftOutWithANotice)
{
    GenerateFixture f;
    std::string soldiers;
    // 1003 lines with X and Z both equal to i, e.g. 5/0/5 gives spawn point 5/5, so each point can
    // be recognised by its number.
    for (int i = 1; i <= 1003; ++i)
        soldiers += "Object.absolutePosition " + std::to_string(i) + "/0/" + std::to_string(i) + "\r\n";
    writeFile(f.map() / "conquest/SoldierSpawns.con", soldiers);

    const auto result = generate::generateAddonScripts(f.p, false, false);
    ASSERT_EQ(result.notices.size(), 1u);
    EXPECT_EQ(result.notices[0],
              "\"" + (f.map() / "conquest/SoldierSpawns.con").string()
                  + "\" has more than 1000 spawn points; only the first 1000 were used, the other 3 were left out.");
    const std::string script = readFile(f.addon() / "AIPathFinding.con");
    const auto line = script.find("ai.setMapSpawnPoints 1 1/1,2/2,");
    ASSERT_NE(line, std::string::npos);
    // The line is cut at its CR LF; its ending 999/999,1000/1000 shows the first 1000 points kept
    // in order and points 1001 to 1003 dropped.
    const std::string soldierLine = script.substr(line, script.find("\r\n", line) - line);
    // On failure only the last 40 characters are printed, since the line holds 1000 points.
    EXPECT_TRUE(soldierLine.ends_with(",999/999,1000/1000")) << soldierLine.substr(soldierLine.size() - 40);
}

TEST(WiringScripts, coopTextsDifferOnlyInTheHostBlock)
{
    const auto own = generate::coopScript(false);
    const auto gameTypes = generate::coopScript(true);
    // Both texts have 17 lines and the first 12 are equal, so any difference lies in the last five
    // lines, the host block.
    ASSERT_EQ(own.count(), 17u);
    ASSERT_EQ(gameTypes.count(), 17u);
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(own.lines()[i], gameTypes.lines()[i]) << i;
    EXPECT_EQ(own.toBytes(), expected("Coop.con"));
    EXPECT_EQ(gameTypes.toBytes(), expected("Gametypes/Coop.con"));
}
