/*
 * Tests the level checker on whole levels. Each test builds a level as a map from file path to
 * script text, passes it to checkLevel through checked, and looks for findings by severity, file,
 * script line and a fragment of text. cleanAddon is the base, and it must give no error or warning
 * of its own. changed, with, completeLevel and withoutPathmaps each copy that base and make one
 * edit, so each case shows one fault. Table tests hand FindingCase rows to expectFindings, while
 * the later tests read folders, packed archives and fixture folders through checkPath and compare
 * the report text or its JSON.
 */
#include "TestSupport.h"
#include "areas/AreaProperties.h"
#include "check/CheckLevel.h"
#include "check/ReportFormat.h"
#include "picture/Pathmap.h"
#include "rfa/ArchiveWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string>

using namespace tarvelon;
using namespace tarvelon::check;
using namespace tarvelon::testsupport;

namespace {

using Files = std::map<std::string, std::string>;

// A level-0 pathmap of a 2048 m world (32 x 32 blocks of 64 m, 1 m pixels), blocked
// in 4 m squares around each world x/z given.
std::string pathmap(std::initializer_list<std::pair<int, int>> blockedAround = {}, int blocksBits = 5)
{
    // With the default blocksBits of 5 the map covers 32 blocks of 64 m, which is 2048 m per side.
    // Passing 4 halves that to 1024 m, which the case of a pathmap of another world uses.
    picture::Pathmap map = picture::Pathmap::sized(blocksBits, blocksBits, 6, 0);
    // For a point (110, 110) the loops block rows and columns 108 to 111. That is a 4 x 4 square
    // with exclusive upper bounds, so the given point itself is always blocked.
    for (const auto& [x, z] : blockedAround)
        for (int r = z - 2; r < z + 2; ++r)
            for (int c = x - 2; c < x + 2; ++c)
                map.setBlocked(c, r, true);
    return picture::pathmapBytes(map);
}

// A small addon in which bots work: the base every case changes in one place.
Files cleanAddon()
{
    // The scripts are tied together so each reference resolves. ai.con runs the other scripts and
    // names strategy wide, which strategies.con creates. The two areas are linked both ways and
    // each has a side, and the control point at 110/110 lies inside Bunker (100/100 to 120/120).
    // Each search map has a Level0 pathmap file. The tests find faults by the script line they
    // land on, so adding or removing a line here shifts their expected lines.
    return {
        {"ai.con",
         "rem *** ai.con\r\n"
         "aiSettings.setWorldMapSize 2048 2048\r\n"
         "run AIPathFinding.con\r\n"
         "run ai/StrategicAreas\r\n"
         "run ai/Strategies.con\r\n"
         "ai.addSAIStrategy 1 wide\r\n"
         "ai.addSAIStrategy 2 wide\r\n"},
        {"AIPathFinding.con",
         "ai.addSearchMap Tank0 0 0 25 3.0 0.3 2.5 0\r\n"
         "ai.addSearchType Tank 0 0\r\n"
         "ai.setMapSpawnPoints 0 100/200\r\n"
         "ai.addSearchMap Infantry1 0 1.5 30 1.0 0.4 2.0 1\r\n"
         "ai.addSearchType Infantry 1 0\r\n"
         "ai.setMapSpawnPoints 1 100/200,300/400\r\n"
         "ai.loadMaps\r\n"},
        {"AI/StrategicAreas.con",
         "aiStrategicArea.create Bunker 100/100 120/120 50\r\n"
         "aiStrategicArea.create Village 300/300 320/320 20\r\n"
         "aiStrategicArea.setActive Bunker\r\n"
         "AIStrategicArea.addNeighbour Village\r\n"
         "aiStrategicArea.addObjectTypeFlag Base\r\n"
         "AIStrategicArea.setOrderPosition Infantry 110/110\r\n"
         "aiStrategicArea.setSide 1\r\n"
         "aiStrategicArea.setActive Village\r\n"
         "AIStrategicArea.addNeighbour Bunker\r\n"
         "aiStrategicArea.setSide 0\r\n"},
        {"AI/strategies.con",
         "aiStrategy.createConstantCondition tvAlways Crisp EqualGreater Friendly Time 0\r\n"
         "aiStrategy.createPrerequisite tvWide\r\n"
         "aiStrategy.addCondition tvAlways 1\r\n"
         "aiStrategy.createStrategy wide\r\n"
         "aiStrategy.setPrerequisite tvWide\r\n"
         "aiStrategy.setStrategicObjectsModifier ControlPoint 2 Hostile\r\n"},
        {"SinglePlayer/ControlPoints.con",
         "Object.create BunkerCP\r\n"
         "Object.absolutePosition 110/20/110\r\n"},
        {"SinglePlayer/ControlPointTemplates.con", "ObjectTemplate.create ControlPoint BunkerCP\r\n"},
        {"Pathfinding/Tank0Level0Map.raw", pathmap()},
        {"Pathfinding/Infantry1Level0Map.raw", pathmap()},
    };
}

// Checks the files as a level called "level", read from memory instead of from disk.
Report checked(const Files& files)
{
    return checkLevel(LevelFiles::fromMemory(files), "level");
}

std::string listed(const Report& report)
{
    return reportText(report);
}

// One change to the clean addon: in file, the first "from" becomes "to"; an empty
// "from" sets the whole file, an empty "to" with "from" "*" removes it.
Files changed(const std::string& file, const std::string& from, const std::string& to)
{
    // Each call starts from a fresh cleanAddon, so cases never share edits.
    Files files = cleanAddon();
    // With from "*" the file is erased whatever to holds; erasing a name that is not there changes
    // nothing.
    if (from == "*") {
        files.erase(file);
    } else if (from.empty()) {
        // An empty from replaces or creates the whole file; for example, changed(areas, "", "")
        // leaves the areas script empty.
        files[file] = to;
    } else {
        // at() throws std::out_of_range when the file is not in the addon. A from that is not
        // found throws logic_error, so a fixture that no longer holds the text fails loudly
        // instead of handing back an unchanged addon. Only the first occurrence is replaced.
        std::string& text = files.at(file);
        const auto at = text.find(from);
        if (at == std::string::npos)
            throw std::logic_error("fixture has no " + from);
        text.replace(at, from.size(), to);
    }
    return files;
}

// The clean addon as a complete level: its main scripts, and spawn scripts in the
// game-mode folder the bots play; init.con as given.
Files completeLevel(const std::string& init)
{
    // Unlike the bare base, the result holds init.con, a terrain script and both spawn scripts.
    // The complete-level cases use this to get an error, where a script added with with() gets the
    // overlay note for the same kind of missing run target.
    Files files = cleanAddon();
    files["init.con"] = init;
    files["Init/Terrain.con"] = "GeometryTemplate.worldSize 2048\r\n";
    files["SinglePlayer/SoldierSpawns.con"] = "Object.create Spawn\r\nObject.absolutePosition 100/5/200\r\n";
    files["SinglePlayer/ObjectSpawns.con"] = "Object.create Jeep\r\nObject.absolutePosition 100/5/200\r\n";
    return files;
}

// One file added to the clean addon.
Files with(const std::string& file, const std::string& text)
{
    Files files = cleanAddon();
    files[file] = text;
    return files;
}

// Takes the files by value, so the caller's map is left as it was. Both search maps then have no
// pathmap file.
Files withoutPathmaps(Files files)
{
    files.erase("Pathfinding/Tank0Level0Map.raw");
    files.erase("Pathfinding/Infantry1Level0Map.raw");
    return files;
}

// ai.con runs a.con 100 times, a.con runs b.con 100 times, b.con runs c.con 100 times.
Files manyRuns()
{
    // The run lines reach d.con 100 x 100 x 100 x 100 = 100000000 times: ai.con runs a, a runs b,
    // b runs c, and c runs d, each 100 times. That is far beyond the 200000 lines that
    // runLinesAreFollowedOnlySoFar expects the walk to stop at.
    Files files = cleanAddon();
    const auto runs = [](const char* name) {
        std::string text;
        for (int i = 0; i < 100; ++i)
            text += std::string("run ") + name + "\r\n";
        return text;
    };
    files["ai.con"] = runs("a");
    files["a.con"] = runs("b");
    files["b.con"] = runs("c");
    files["c.con"] = runs("d");
    files["d.con"] = "ai.addSearchMap Tank0 0 0 25 3.0 0.3 2.5 0\r\n";
    return files;
}

bool has(const Report& report, Severity severity, const std::string& file, int line, const std::string& words)
{
    for (const Finding& f : report.findings)
        if (f.severity == severity && f.file == file && f.line == line && f.text.find(words) != std::string::npos)
            return true;
    return false;
}

// A case of a table of faults: the files, and the one finding they must give.
struct FindingCase {
    const char* why;
    Files files;
    Severity severity;
    std::string file;
    int line;
    std::string words;
};

// Takes a reference to an array, so N is deduced and a table needs no count. EXPECT_TRUE does not
// stop the loop, so every row is checked even after a failure, and the full report text is printed
// for each row that fails.
template <std::size_t N>
void expectFindings(const FindingCase (&cases)[N])
{
    for (const FindingCase& c : cases) {
        SCOPED_TRACE(c.why);
        const Report report = checked(c.files);
        EXPECT_TRUE(has(report, c.severity, c.file, c.line, c.words)) << listed(report);
    }
}

}  // namespace

// Pins the baseline that every other case relies on. The notes show the world size read from the
// second line of ai.con and one pathmap file found for Infantry1, whose search map is declared on
// the fourth line of AIPathFinding.con.
TEST(Check, cleanAddonHasNoErrorOrWarning)
{
    const Report report = checked(cleanAddon());
    EXPECT_EQ(report.count(Severity::Error), 0) << listed(report);
    EXPECT_EQ(report.count(Severity::Warning), 0) << listed(report);
    EXPECT_EQ(report.worldSize, 2048);
    EXPECT_TRUE(has(report, Severity::Note, "ai.con", 2, "world size 2048")) << listed(report);
    EXPECT_TRUE(has(report, Severity::Note, "AIPathFinding.con", 4, "Infantry1\": 1 pathmap files")) << listed(report);
}

TEST(Check, eachFaultGivesItsFinding)
{
    const std::string areas = "AI/StrategicAreas.con";
    const std::string paths = "AIPathFinding.con";
    const std::string strategies = "AI/strategies.con";
    const FindingCase cases[] = {
        // Strategic areas
        {"create line without its centre", changed(areas, "Village 300/300 320/320 20", "Village 300/300 20"),
         Severity::Error, areas, 2, "does not parse"},
        {"duplicate area name", changed(areas, "create Village", "create Bunker"), Severity::Error, areas, 2,
         "created twice (first in AI/StrategicAreas.con line 1)"},
        {"area without setSide, named at its setActive block",
         changed(areas, "aiStrategicArea.setSide 0", "rem no side"), Severity::Warning, areas, 8,
         "\"Village\" has no setSide"},
        {"area without setSide nor a setActive block", changed(areas, "aiStrategicArea.setActive Village", "rem"),
         Severity::Warning, areas, 2, "\"Village\" has no setSide"},
        {"neighbour naming no area", changed(areas, "addNeighbour Village", "addNeighbour Vilage"), Severity::Error,
         areas, 4, "\"Vilage\" names no area"},
        {"neighbour in other letter case", changed(areas, "addNeighbour Village", "addNeighbour village"),
         Severity::Error, areas, 4, "write \"Village\""},
        {"area linked to itself", changed(areas, "addNeighbour Village", "addNeighbour Bunker"), Severity::Warning,
         areas, 4, "its own neighbour"},
        {"one-way link", changed(areas, "AIStrategicArea.addNeighbour Bunker", "rem"), Severity::Note, areas, 4,
         "one-way link"},
        {"flag word in lower case", changed(areas, "Flag Base", "Flag flank"), Severity::Error, areas, 5,
         "write \"Flank\""},
        {"flag word Center", changed(areas, "Flag Base", "Flag Center"), Severity::Error, areas, 5, "write \"Centre\""},
        {"flag word Airfield", changed(areas, "Flag Base", "Flag Airfield"), Severity::Error, areas, 5,
         "write \"AirField\""},
        {"unknown flag word", changed(areas, "Flag Base", "Flag Harbour"), Severity::Error, areas, 5,
         "use one of ControlPoint"},
        {"order position outside the world", changed(areas, "Infantry 110/110", "Infantry 3000/110"), Severity::Warning,
         areas, 6, "outside the world (0 to 2048)"},
        {"order position of an undeclared search type", changed(areas, "Infantry 110/110", "Infantery 110/110"),
         Severity::Error, areas, 6, "no ai.addSearchType declares"},
        {"area outside the world", changed(areas, "Bunker 100/100 120/120", "Bunker 2000/100 2060/120"),
         Severity::Warning, areas, 1, "reaches outside the world"},
        {"side out of range", changed(areas, "setSide 1", "setSide 3"), Severity::Error, areas, 7,
         "none of 0 (neutral), 1 and 2"},
        {"setActive naming no area", changed(areas, "setActive Village", "setActive Town"), Severity::Error, areas, 8,
         "names no area \"Town\""},
        {"control point in no area", changed("SinglePlayer/ControlPoints.con", "110/20/110", "900/20/900"),
         Severity::Warning, "SinglePlayer/ControlPoints.con", 1, "\"BunkerCP\" at 900/900 lies in no strategic area"},
        {"no strategic areas", changed(areas, "", ""), Severity::Warning, areas, 0, "no strategic areas"},
        // Search maps
        {"three-map file using map 4",
         changed(paths, "ai.loadMaps",
                 "ai.addSearchMap Car4 0 0 20 4.0 0.3 2.5 0\r\nai.addSearchType Car 4 0\r\n"
                 "ai.setMapSpawnPoints 2 1/2"),
         Severity::Error, paths, 8, "write ai.addSearchType Car 2 0"},
        {"search type pointed at another type's map", changed(paths, "Infantry 1 0", "Infantry 0 0"), Severity::Error,
         paths, 5, "its own map is map 1 (Infantry1)"},
        {"spawn points without a blank", changed(paths, "Points 1 100/200", "Points 1100/200"), Severity::Error, paths,
         6, "no blank between the map number and the points"},
        {"spawn points for a map that does not exist", changed(paths, "Points 1 100/200", "Points 4 100/200"),
         Severity::Error, paths, 6, "only 2 maps are created before this line"},
        {"empty spawn list", changed(paths, "Points 0 100/200", "Points 0"), Severity::Warning, paths, 3,
         "map 0 (Tank0) gets an empty spawn list"},
        {"blank inside a point list", changed(paths, "100/200,300/400", "100/200, 300/400"), Severity::Error, paths, 6,
         "blank inside the point list"},
        {"smoothing another map than the one whose spawn points it follows",
         changed(paths, "Points 1 100/200,300/400\r\n", "Points 1 100/200,300/400\r\nai.setSmoothing 2 10\r\n"),
         Severity::Warning, paths, 7,
         "follows the spawn points of map 1 (Infantry1) but smooths map 2, which is not created before this line: "
         "write ai.setSmoothing 1 10"},
        {"search map without spawn points", changed(paths, "ai.setMapSpawnPoints 0 100/200", "rem"), Severity::Warning,
         paths, 1, "map 0 (Tank0) gets no spawn points"},
        // Strategies
        {"strategy named but never created", changed("ai.con", "1 wide", "1 Wide"), Severity::Error, "ai.con", 6,
         "strategy \"Wide\" is never created: write \"wide\""},
        {"prerequisite named but never created",
         changed(strategies, "setPrerequisite tvWide", "setPrerequisite tvWyde"), Severity::Error, strategies, 5,
         "prerequisite \"tvWyde\" is never created"},
        {"condition named but never created", changed(strategies, "addCondition tvAlways", "addCondition tvAllways"),
         Severity::Error, strategies, 3, "condition \"tvAllways\" is never created"},
        {"condition before any prerequisite",
         changed(strategies, "aiStrategy.createPrerequisite tvWide\r\naiStrategy.addCondition tvAlways 1",
                 "aiStrategy.addCondition tvAlways 1\r\naiStrategy.createPrerequisite tvWide"),
         Severity::Error, strategies, 2, "the game crashes"},
        {"strategy created twice",
         changed(strategies, "aiStrategy.setPrerequisite",
                 "aiStrategy.createStrategy wide\r\naiStrategy.setPrerequisite"),
         Severity::Error, strategies, 5, "created twice"},
        {"modifier word Center", changed(strategies, "ControlPoint 2", "Center 2"), Severity::Error, strategies, 6,
         "write \"Centre\""},
        {"strategy named before the file that creates it runs",
         changed("ai.con", "run ai/Strategies.con\r\nai.addSAIStrategy 1 wide",
                 "ai.addSAIStrategy 1 wide\r\nrun ai/Strategies.con"),
         Severity::Error, "ai.con", 5, "is created only later (AI/strategies.con line 4)"},
        // Files, positions, pathmaps, words
        {"run naming a missing script", changed("ai.con", "run ai/Strategies.con", "run ai/Strategys.con"),
         Severity::Error, "ai.con", 5, "names a script the level does not have"},
        {"a complete level lacking a script of the bots' game mode",
         completeLevel("run Init/Terrain\r\nrun SinglePlayer/SoldierSpawnTemplates\r\n"), Severity::Error,
         "init.con", 2, "names a script the level does not have (SinglePlayer/SoldierSpawnTemplates.con)"},
        {"a complete level lacking a script bots do not need", completeLevel("run Init/Terrain\r\nrun Menu/Music\r\n"),
         Severity::Warning, "init.con", 2, "the bots do not need it"},
        {"an overlay running scripts of the game's own archive",
         with("Init/Objects.con", "run Init/StaticObjects\r\nrun SinglePlayer/ObjectSpawnTemplates\r\n"),
         Severity::Note, "", 0,
         "an overlay, which the game lays over its own archive of the level (an addon, or a mod's changed files); "
         "scripts its lines run but it does not hold, left to that archive and not checked: 2 "
         "(Init/StaticObjects.con, SinglePlayer/ObjectSpawnTemplates.con)"},
        {"position line without numbers",
         changed("SinglePlayer/ObjectSpawns.con", "", "Object.create Jeep\r\nObject.absolutePosition here/12/x\r\n"),
         Severity::Warning, "SinglePlayer/ObjectSpawns.con", 2, "holds no X/Y/Z numbers"},
        {"pathmaps missing after the import", changed("Pathfinding/Infantry1Level0Map.raw", "*", ""), Severity::Error,
         paths, 4, "no pathmap files for search map \"Infantry1\""},
        {"pathmaps not made yet", withoutPathmaps(changed("ai.con", "2 wide", "2 wide\r\nai.createallmaps")),
         Severity::Note, "ai.con", 8, "no pathmaps yet"},
        {"comment block nothing ends",
         changed(areas, "aiStrategicArea.setSide 0\r\n", "aiStrategicArea.setSide 0\r\nbeginrem\r\n"),
         Severity::Warning, areas, 11, "beginrem without endrem"},
        {"misspelt AI command word", changed(areas, "addNeighbour Bunker", "addNieghbour Bunker"), Severity::Note,
         areas, 9, "knows no command \"AIStrategicArea.addNieghbour\""},
        {"the smoothing typo real levels carry", changed(paths, "ai.loadMaps", "ai.setSmoothin 1 10\r\nai.loadMaps"),
         Severity::Note, paths, 7, "knows no command \"ai.setSmoothin\""},
        {"AI world size unlike the terrain's", changed("Init/Terrain.con", "", "GeometryTemplate.worldSize 1024\r\n"),
         Severity::Warning, "ai.con", 2, "the AI's world is 2048 but the terrain is 1024"},
        {"level without bot scripts", changed("ai.con", "*", ""), Severity::Note, "", 0, "no ai.con"},
    };
    // A row needs only one matching finding. Other findings that its edit also causes do not fail
    // it.
    expectFindings(cases);
}

// Stale pathmaps, or ones made for another level, block where bots must stand: each such
// place is named where it is written.
TEST(Check, pathmapsThatBlockWhereBotsMustStand)
{
    const std::string paths = "AIPathFinding.con";
    const std::string areas = "AI/StrategicAreas.con";
    const std::string tank = "Pathfinding/Tank0Level0Map.raw";
    const std::string infantry = "Pathfinding/Infantry1Level0Map.raw";
    // This local with sets raw bytes, and because it takes the files by value the calls can be
    // nested to build on a map that was already changed.
    const auto with = [](Files files, const std::string& file, const std::string& bytes) {
        files[file] = bytes;
        return files;
    };
    // Adds a soldier spawn at 500/500 and a tank spawn at 600/600 to the base. Neither place is
    // blocked until a case blocks it.
    const Files spawns = with(with(cleanAddon(), "SinglePlayer/SoldierSpawns.con",
                                   "Object.create Soldier\r\nObject.absolutePosition 500/20/500\r\n"),
                              "SinglePlayer/ObjectSpawns.con", "Object.create Tank\r\nObject.absolutePosition 600/20/600\r\n");
    // "short" is 5 bytes, too few for a pathmap header, and pathmap({}, 4) covers 1024 m against
    // the 2048 m world. Each other row blocks a 4 m square at one place the scripts name. For
    // example, 300/400 is the second spawn point of map 1, so 1 of its 2 points is reported.
    const FindingCase cases[] = {
        {"a damaged pathmap", with(cleanAddon(), tank, "short"), Severity::Error, tank, 0,
         "Pathmap \"Pathfinding/Tank0Level0Map.raw\" is damaged: it ends inside its header (5 bytes). The game cannot "
         "use it"},
        {"a pathmap of another world", with(cleanAddon(), tank, pathmap({}, 4)), Severity::Error, tank, 0,
         "does not fit the world: it covers 1024 x 1024 m, the world is 2048 x 2048"},
        {"a soldiers' spawn point", with(cleanAddon(), infantry, pathmap({{300, 400}})), Severity::Warning, paths, 6,
         "1 of 2 spawn points of map 1 (Infantry1) lie on blocked pixels of its pathmap "
         "(Pathfinding/Infantry1Level0Map.raw): 300/400"},
        {"a vehicles' spawn point with no other vehicle map", with(cleanAddon(), tank, pathmap({{100, 200}})),
         Severity::Warning, paths, 3,
         "1 of 1 spawn points of map 0 (Tank0) lie on blocked pixels of every vehicle map (Tank0): 100/200"},
        {"an order position", with(cleanAddon(), infantry, pathmap({{110, 110}})), Severity::Warning, areas, 6,
         "order position for \"Infantry\" at 110/110 lies on a blocked pixel of map 1 (Infantry1)"},
        {"a control point", with(cleanAddon(), infantry, pathmap({{110, 110}})), Severity::Warning,
         "SinglePlayer/ControlPoints.con", 1, "control point \"BunkerCP\" at 110/110 lies on a blocked pixel"},
        {"an area's centre", with(cleanAddon(), infantry, pathmap({{320, 320}})), Severity::Warning, areas, 2,
         "the centre of area \"Village\" at 320/320 lies on a blocked pixel of map 1 (Infantry1)"},
        {"a soldier spawn", with(spawns, infantry, pathmap({{500, 500}})), Severity::Warning,
         "SinglePlayer/SoldierSpawns.con", 2, "soldier spawn at 500/500 lies on a blocked pixel"},
        {"a vehicle spawn", with(spawns, tank, pathmap({{600, 600}})), Severity::Warning,
         "SinglePlayer/ObjectSpawns.con", 2, "vehicle spawn at 600/600 lies on blocked pixels of every vehicle map (Tank0)"},
    };
    expectFindings(cases);

    // A boat's spawn is in the tank map's list too: blocked there, free on the boat map.
    Files boats = with(spawns, tank, pathmap({{600, 600}, {100, 200}}));
    // Adds map 2, a boat map with spawn point 600/600, and gives it an unblocked
    // Boat2Level0Map.raw. Both places blocked on the tank map are then free on another vehicle
    // map, so no warning may follow.
    boats[paths] = changed(paths, "ai.loadMaps",
                           "ai.addSearchMap Boat2 1 1.4 30 4.0 0.3 2.5 0\r\nai.addSearchType Boat 2 0\r\n"
                           "ai.setMapSpawnPoints 2 600/600\r\nai.loadMaps")[paths];
    boats["Pathfinding/Boat2Level0Map.raw"] = pathmap();
    Report report = checked(boats);
    EXPECT_EQ(report.count(Severity::Warning), 0) << listed(report);
    // Listed in a spawn line and in the spawn script, a place is named once.
    boats.erase("Pathfinding/Boat2Level0Map.raw");
    // Without the boat pathmap, 600/600 and 100/200 are blocked on every vehicle map that has
    // pathmap data, so there is one warning each: 2 in all.
    report = checked(boats);
    EXPECT_EQ(report.count(Severity::Warning), 2) << listed(report);
}

// What real levels hold and the bots never notice gives no finding of its own.
TEST(Check, whatRealLevelsHoldIsNoFault)
{
    const std::string areas = "AI/StrategicAreas.con";
    // Every AI command word real levels' scripts use, in one script nothing runs.
    std::string words;
    // Each word is written with the argument 1 on its own CRLF line. The case passes only if none
    // of these lines is reported as an unknown command.
    for (const char* word :
         {"ai.addSAIStrategy", "ai.addSearchMap", "ai.addSearchType", "ai.attachCamera", "ai.attachCameraCycle",
          "ai.botStatisticUpdateSpeed", "ai.createAllMaps", "ai.createSAI", "ai.init", "ai.loadMaps",
          "ai.numAStarResources", "ai.saiEnable", "ai.saiMapXDimension", "ai.saiMapYDimension",
          "ai.setMapSpawnPoints", "ai.setNSearchTypes", "ai.setSmoothing", "ai.setWaterCutOffDepth",
          "ai.showBotSense", "ai.showBotStats", "ai.showStrategic", "AIBotManager.setDecisionMakingInterleave",
          "AIBotManager.setLodLevelPriority", "AIBotManager.setLodLevelTicks",
          "AIBotManager.setPlannedDecisionMakingThreshold", "AIBotManager.setSensingQuotient",
          "AIBotManager.setSystemQuotient", "AIBotManager.setUnplannedDecisionMakingThreshold",
          "aiSettings.addVehicleToVehicleGroup", "aiSettings.createVehicleGroup",
          "aiSettings.setInformationGridDimension", "aiSettings.setViewDistance", "aiSettings.setWorldMapSize",
          "aiSettings.viewDistance", "aiStrategicArea.addAllowedVehicleGroup", "aiStrategicArea.addExpelledUnit",
          "aiStrategicArea.addLandingZoneUnit", "aiStrategicArea.addNeighbour", "aiStrategicArea.addObjectTypeFlag",
          "aiStrategicArea.attachLandingZone", "aiStrategicArea.create", "aiStrategicArea.createNewCategory",
          "aiStrategicArea.isTakeable", "aiStrategicArea.playerSensitive", "aiStrategicArea.playerSensitivity",
          "aiStrategicArea.setActive", "aiStrategicArea.setOrderPosition", "aiStrategicArea.setSide",
          "aiStrategicArea.setTakeable", "aiStrategicArea.vehicleSearchRadius", "aiStrategy.addCondition",
          "aiStrategy.Aggression", "aiStrategy.createConstantCondition", "aiStrategy.createPrerequisite",
          "aiStrategy.createStrategy", "aiStrategy.NumberOfAttacks", "aiStrategy.NumberOfDefences",
          "aiStrategy.setConditionStrength", "aiStrategy.setIsAbortCondition", "aiStrategy.setPrerequisite",
          "aiStrategy.setStrategicObjectsModifier", "aiStrategy.setTreeModifier", "aiStrategy.TimeLimit"})
        words += std::string(word) + " 1\r\n";
    // notIn is text that no finding of any severity may contain. A finding as a note would still
    // break that, even though errors and warnings are counted separately.
    struct Case {
        const char* why;
        Files files;
        std::string notIn;  // no finding says this
    };
    // In the last row ai.con is erased and Coop.con runs ai only inside an if on v_arg1. notIn
    // "ai.con)" forbids any finding that names ai.con in parentheses.
    const Case cases[] = {
        {"create line with the vehicle group the area allows",
         changed(areas, "Village 300/300 320/320 20", "Village 300/300 320/320 20 land"), "does not parse"},
        {"every AI command word of real levels", with("AI/Words.con", words), "knows no command"},
        {"a new category before any area", changed(areas, "aiStrategicArea.create Bunker",
                                                   "aiStrategicArea.createNewCategory 1\r\naiStrategicArea.create Bunker"),
         "no area is active"},
        {"capture the flag's scripts run what the level lacks",
         with("Ctf/ControlPoints.con", "run Ctf/Flags\r\nObject.absolutePosition x/y/z\r\nbeginrem\r\n"), "Ctf"},
        {"a game type runs team deathmatch scripts the level lacks", with("GameTypes/TDM.con", "run TDM/SoldierSpawns\r\n"),
         "TDM"},
        {"objective mode's scripts run what the level lacks",
         with("objectivemode/Objectives.con", "run ObjectiveMode/Triggers\r\n"), "Triggers"},
        {"a game type waits for the ai.con the addon brings",
         [] {
             Files files = completeLevel("run Init/Terrain\r\n");
             files.erase("ai.con");
             files["Coop.con"] = "if v_arg1 == host\r\nrun ai\r\nendIf\r\n";
             return files;
         }(),
         "ai.con)"},
    };
    // Both counts must be zero. Every finding's text is also searched for notIn, so a fault
    // reported only as a note still fails the row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Report report = checked(c.files);
        EXPECT_EQ(report.count(Severity::Error), 0) << listed(report);
        EXPECT_EQ(report.count(Severity::Warning), 0) << listed(report);
        for (const Finding& f : report.findings)
            EXPECT_EQ(f.text.find(c.notIn), std::string::npos) << f.file << " " << f.line << ": " << f.text;
    }
}

// Scripts that run each other a hundred million times are followed only so far.
TEST(Check, runLinesAreFollowedOnlySoFar)
{
    // The test passes only if the walk gave up with this note instead of following every run
    // chain.
    const Report report = checked(manyRuns());
    const auto note = std::find_if(report.findings.begin(), report.findings.end(), [](const Finding& f) {
        return f.text.find("more than 200000 lines through run lines") != std::string::npos;
    });
    EXPECT_NE(note, report.findings.end()) << listed(report);
}

// Comments, letter case and blanks as real levels write them give no finding.
TEST(Check, realSpellingsGiveNoFinding)
{
    // The appended text holds a beginrem block whose lines name an area Nowhere, a rem line with a
    // lower-case flag, odd letter case, a tab and trailing blanks. The spawn script adds a decimal
    // coordinate, v_arg variables and a commented-out position. None of these may give an error or
    // a warning.
    Files files = cleanAddon();
    files["AI/StrategicAreas.con"] += "beginrem\r\naiStrategicArea.setActive Nowhere\r\nAIStrategicArea.addNeighbour "
                                      "Nowhere\r\nendrem\r\nrem aiStrategicArea.addObjectTypeFlag flank\r\n"
                                      "AISTrategicArea.setActive Village\r\n\taistrategicarea.addObjectTypeFlag "
                                      "ControlPoint   \r\n";
    files["SinglePlayer/ObjectSpawns.con"] = "Object.create Jeep\r\n  object.absolutePosition  512.5/30/700 \r\n"
                                             "Object.absolutePosition v_arg1/v_arg2/v_arg3\r\n"
                                             "rem Object.absolutePosition x/y/z\r\n";
    // The empty ai/CONDITIONS.con is run as ai/conditions.con, so the run has to match in any
    // letter case. The run of bf1942/game/common/names sits between useRelativePaths 0 and 1 and
    // must not be reported as missing.
    files["ai/CONDITIONS.con"] = "";
    files["ai.con"] += "run ai/conditions.con\r\nconsole.useRelativePaths 0\r\nrun bf1942/game/common/names\r\n"
                       "console.useRelativePaths 1\r\n";
    const Report report = checked(files);
    EXPECT_EQ(report.count(Severity::Error), 0) << listed(report);
    EXPECT_EQ(report.count(Severity::Warning), 0) << listed(report);
}

// What the editor writes for each kind is a word the check takes, and the kind as the
// areas file spells it is pointed at that word, in a flag line and in a modifier.
TEST(Check, eachAreaKindOfTheEditor)
{
    // The engine word must give no error, both in a flag line and in a strategy modifier, for
    // every kind in areas::areaKinds. Where a kind's file spelling differs, that spelling must
    // give exactly one error, and it must say to write the engine word. Kinds spelled alike skip
    // this second half through continue.
    const struct {
        std::string file, from, to;
    } uses[] = {{"AI/StrategicAreas.con", "Flag Base", "Flag "},
                {"AI/strategies.con", "Modifier ControlPoint", "Modifier "}};
    for (const areas::AreaKind& kind : areas::areaKinds) {
        for (const auto& use : uses) {
            SCOPED_TRACE(use.to + kind.engineWord);
            const Report right = checked(changed(use.file, use.from, use.to + kind.engineWord));
            EXPECT_EQ(right.count(Severity::Error), 0) << listed(right);
            if (std::string(kind.fileWord) == kind.engineWord)
                continue;
            const Report wrong = checked(changed(use.file, use.from, use.to + kind.fileWord));
            EXPECT_EQ(wrong.count(Severity::Error), 1) << listed(wrong);
            EXPECT_NE(listed(wrong).find("write \"" + std::string(kind.engineWord) + "\""), std::string::npos)
                << listed(wrong);
        }
    }
}

TEST(Check, readsAnArchiveAsItsFolder)
{
    // The folder holds the base addon except for an areas script whose only create line lacks a
    // priority. Both the folder and the archive must give the 'does not parse' error on its first
    // line.
    TempDir dir;
    for (const auto& [name, bytes] : cleanAddon())
        writeFile(dir / "level" / name, bytes);
    writeFile(dir / "level/AI/StrategicAreas.con", "aiStrategicArea.create Bunker 1/1 1/1\r\n");
    rfa::packFolder(dir / "level", "bf1942/Levels/Demo_001", dir / "Demo_001.rfa", {true, 1});

    const Report fromFolder = checkPath((dir / "level").string());
    const Report fromArchive = checkPath((dir / "Demo_001.rfa").string());
    EXPECT_TRUE(has(fromArchive, Severity::Error, "AI/StrategicAreas.con", 1, "does not parse")) << listed(fromArchive);
    // The comparison starts at the first newline, so the report's first line is left out and only
    // the findings after it must match.
    EXPECT_EQ(listed(fromArchive).substr(listed(fromArchive).find('\n')),
              listed(fromFolder).substr(listed(fromFolder).find('\n')));
    // errorOf must return something other than "no error" both for a path that does not exist and
    // for a file that is not an archive, so checkPath has to fail on each.
    EXPECT_NE(errorOf([&] { checkPath((dir / "nothing.rfa").string()); }), "no error");
    writeFile(dir / "broken.rfa", "not an archive");
    EXPECT_NE(errorOf([&] { checkPath((dir / "broken.rfa").string()); }), "no error");
}

TEST(Check, reportFormats)
{
    // A raw byte goes into the neighbour name, and ai.con names a strategy that nothing creates,
    // on its new eighth line. These are the 2 errors the counts expect.
    Files files = changed("AI/StrategicAreas.con", "addNeighbour Village", "addNeighbour Vil\xE9ge");
    files["ai.con"] += "ai.addSAIStrategy 1 nothing\r\n";
    Report report = checked(files);
    const std::string text = reportText(report);
    // Grouped by file, sorted by line, counts at the end.
    const auto ai = text.find("\nai.con\n");
    const auto areas = text.find("\nAI/StrategicAreas.con\n");
    ASSERT_NE(ai, std::string::npos) << text;
    ASSERT_NE(areas, std::string::npos) << text;
    EXPECT_LT(text.find("  line 2: note: world size 2048"), text.find("  line 8: error: strategy \"nothing\""));
    EXPECT_NE(text.find("2 errors, 0 warnings"), std::string::npos) << text;

    // nlohmann::json::parse throws on text that is not valid UTF-8, so the parse can succeed only
    // if the report did not pass the raw byte through. The loop then looks for the byte sequence
    // given in its search.
    const auto json = nlohmann::json::parse(reportJson(report));
    EXPECT_EQ(json["worldSize"], 2048);
    EXPECT_EQ(json["errors"], 2);
    ASSERT_FALSE(json["findings"].empty());
    // What concerns the whole level comes first: the addon is an overlay.
    const auto& first = json["findings"][0];
    EXPECT_EQ(first["file"], "");
    EXPECT_EQ(first["line"], 0);
    EXPECT_EQ(first["severity"], "note");
    EXPECT_EQ(json["findings"][1]["file"], "ai.con");
    EXPECT_EQ(json["findings"][1]["line"], 2);
    bool replaced = false;
    for (const auto& f : json["findings"])
        replaced = replaced || f["text"].get<std::string>().find("Vil\xEF\xBF\xBDge") != std::string::npos;
    EXPECT_TRUE(replaced) << json.dump();
}

// A level written by hand with the patterns of real levels: one-way links, a self-link,
// lower-case flag words, a three-map file that points cars at map 4, a commented-out
// block, variables and lower-case key words in spawn scripts.
TEST(Check, realPatternsReport)
{
    // report.checked is overwritten before formatting, so the text depends only on the findings
    // and not on where the fixture lies.
    Report report = checkPath(fixturePath("check/real-patterns").string());
    report.checked = "real-patterns";
    EXPECT_EQ(reportText(report), readFile(fixturePath("check/real-patterns-report.txt")));
}

// A complete level of a mod, written by hand with real levels' patterns: create lines
// with vehicle groups, scripts of game modes bots never play that run what the level
// lacks, the smoothing typo, an area without setSide.
TEST(Check, modLevelReport)
{
    // report.checked is overwritten before formatting, so the text depends only on the findings
    // and not on where the fixture lies.
    Report report = checkPath(fixturePath("check/mod-level").string());
    report.checked = "mod-level";
    EXPECT_EQ(reportText(report), readFile(fixturePath("check/mod-level-report.txt")));
}

// A mod's overlay archive, holding only the scripts the mod changed: it says so once.
TEST(Check, modOverlayArchiveReport)
{
    TempDir dir;
    // The fixture folder is packed into a temporary archive first, so checkPath reads it as an
    // archive and not as a folder.
    rfa::packFolder(fixturePath("check/mod-overlay"), "bf1942/Levels/Harbour", dir / "Harbour.rfa", {true, 1});
    Report report = checkPath((dir / "Harbour.rfa").string());
    report.checked = "Harbour.rfa";
    EXPECT_EQ(reportText(report), readFile(fixturePath("check/mod-overlay-report.txt")));
}
