// Bad input for the generation run ("Start") and the script editor.

#include "BadInputRows.h"

#include "generate/GenerateAddon.h"
#include "generate/ScriptEditor.h"
#include "intake/InspectMap.h"
#include "intake/SourceSelection.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace tarvelon;
using namespace tarvelon::badinput;
using testsupport::Bench;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// A spawn script of about size bytes: position lines, four in ten of them ending in CR
// alone, with comment lines between.
std::string bigSpawnScript(std::size_t size)
{
    // Lines are appended until the text reaches size, so the result overshoots by at most the last
    // position line and its comment line.
    std::string text;
    text.reserve(size + 64);
    for (std::size_t i = 0; text.size() < size; ++i) {
        // X is i mod 4096 plus .5 and Z is i mod 977, so the first two lines give 0.5/22.25/0 and
        // 1.5/22.25/1; the row's check then looks for 0.5/0,1.5/1.
        text += "Object.absolutePosition " + std::to_string(i % 4096) + ".5/22.25/" + std::to_string(i % 977);
        // Lines with i mod 10 below 4 end in CR alone; the first line is one of them, yet the
        // row's check expects 0.5/0 and 1.5/1 as separate points.
        text += (i % 10 < 4) ? "\r" : "\r\n";
        // A comment line follows positions 0, 3, 6 and so on.
        if (i % 3 == 0)
            text += "rem ObjectTemplate.setTeam 1\r\n";
    }
    return text;
}

// A level folder below the user's folder whose path is about length characters long.
std::string deepFolder(Bench& b, std::size_t length)
{
    // Segments of 190 repeated letters plus the index and a slash are added while more than 201
    // characters remain to fill; the last segment of z's pads the path to exactly length, so every
    // folder name stays at most 200 characters.
    std::string folder = b.user;
    for (int i = 0; folder.size() + 201 < length; ++i)
        folder += std::string(190, char('a' + i % 26)) + std::to_string(i) + "/";
    // Example: if the loop ends at size 3900 for length 4000, 99 z's and a slash bring it to 4000.
    folder += std::string(length - folder.size() - 1, 'z') + "/";
    return folder;
}

}  // namespace

// Each row sets up a bench, runs one generation step as the named handler would, and checks the
// message box or its absence, plus an optional final check.
TEST(BadInput, generation)
{
    using intake::SourceKind;
    const std::vector<Row> rows = {
        {"no bf1942\\levels folder in the program folder",
         "Button2Click (Start)",
         [](Bench& b) {
             b.inspected();
             // Removing the whole bf1942 folder after inspection leaves the project pointing at a
             // levels folder that is gone.
             fs::remove_all(b.dir / "prog/bf1942");
         },
         logic([](Bench& b) { generate::generateAddonScripts(b.project, true, true); }),
         box("I/O error: cannot enter folder \"{prog}bf1942/levels/\"."),
         {"*"}},
        {"a file where the addon's GameTypes folder belongs",
         "Button2Click (Start)",
         [](Bench& b) {
             b.inspected();
             // A plain file at the GameTypes path makes creating GameTypes/Coop.con fail; the
             // check shows ai.con and Coop.con were already written and AIPathFinding.con was not,
             // so writing stops at the first failing file.
             writeFile(b.dir / "prog/bf1942/levels/Berlin_001/GameTypes", "not a folder");
         },
         logic(start),
         box("Cannot create file \"{addon}GameTypes/Coop.con\"."),
         {"bf1942/levels/Berlin_001/GameTypes"},
         [](Bench& b) {
             hasFile(b, b.addon() + "ai.con");
             hasFile(b, b.addon() + "Coop.con");
             noFile(b, b.addon() + "AIPathFinding.con");
         }},
        {"no temp folder in the program folder",
         "Button2Click (Start)",
         [](Bench& b) {
             b.inspected();
             // With temp gone, ai.con exists but Coop.con does not, so the state file is written
             // between those two.
             fs::remove_all(b.dir / "prog/temp");
         },
         logic(start),
         box("Cannot create file \"{prog}temp/stats.tvl\"."),
         {},
         [](Bench& b) {
             hasFile(b, b.addon() + "ai.con");
             noFile(b, b.addon() + "Coop.con");
         }},
        {"a folder named ai.con in the addon",
         "Button2Click (Start)",
         [](Bench& b) {
             b.inspected();
             // A folder named ai.con makes the first file fail, and the state file is then missing
             // too.
             fs::create_directories(b.dir / "prog/bf1942/levels/Berlin_001/ai.con");
         },
         logic(start),
         box("Cannot create file \"{addon}ai.con\"."),
         {},
         [](Bench& b) { noFile(b, b.prog + "temp/stats.tvl"); }},
        {"a map without ControlPoints.con",
         "Button2Click (Start)",
         [](Bench& b) {
             b.map();
             fs::remove(b.dir / "user/Berlin/conquest/ControlPoints.con");
             // Inspection runs after the removal, so the project sees the level without
             // ControlPoints.con; the run then ends with no box.
             b.inspected();
         },
         logic(start),
         nothing(),
         {},
         [](Bench& b) {
             noFile(b, b.addon() + "SinglePlayer\\ControlPoints.con");
             hasFile(b, b.addon() + "AIPathFinding.con");
         }},
        {"a missing AI template",
         "Button2Click (Start)",
         [](Bench& b) {
             b.inspected();
             // conditions.con is copied and prerequisites.con is not, so the templates are copied
             // in the order conditions, strategies, prerequisites.
             fs::remove(b.dir / "prog/temp/con files/strategies.con");
         },
         logic(start),
         box("Cannot open file \"{prog}temp/con files/strategies.con\"."),
         {},
         [](Bench& b) {
             hasFile(b, b.addon() + "AI\\conditions.con");
             noFile(b, b.addon() + "AI\\prerequisites.con");
         }},
        {"a map without SoldierSpawns.con",
         "Button2Click (Start)",
         [](Bench& b) {
             b.map();
             fs::remove(b.dir / "user/Berlin/conquest/SoldierSpawns.con");
             // With Conquest's SoldierSpawns.con gone, no folder holds both spawn scripts, and the
             // run stops before ai.con is written.
             b.inspected();
         },
         logic(start),
         box("The level \"Berlin\" has no map scripts: none of its folders Conquest, SinglePlayer, Coop, TDM, Ctf in "
             "\"{user}Berlin/\" holds both SoldierSpawns.con and ObjectSpawns.con."),
         {"*"},
         [](Bench& b) { noFile(b, b.addon() + "ai.con"); }},
        {"a map script that links to a file outside the level",
         "Button2Click (Start)",
         [](Bench& b) {
             b.map();
             writeFile(b.dir / "user/secret/id_rsa", "PRIVATE KEY");
             fs::remove(b.dir / "user/Berlin/conquest/ControlPointTemplates.con");
             // The level's ControlPointTemplates.con becomes a link to a file outside the level
             // folder; the run must refuse it, copy nothing of it and stop before
             // AIPathFinding.con.
             fs::create_symlink(b.dir / "user/secret/id_rsa", b.dir / "user/Berlin/conquest/ControlPointTemplates.con");
             b.inspected();
         },
         logic(start),
         box("~The file \"{user}Berlin*Conquest\\ControlPointTemplates.con\" is a link that leads outside the level "
             "folder \"{user}Berlin*\"; it is not read."),
         {},
         [](Bench& b) {
             noFile(b, b.addon() + "SinglePlayer\\ControlPointTemplates.con");
             noFile(b, b.addon() + "AIPathFinding.con");
         }},
        {"a map script that links to another file of the level",
         "Button2Click (Start)",
         [](Bench& b) {
             b.map();
             fs::rename(b.dir / "user/Berlin/conquest/ControlPoints.con", b.dir / "user/Berlin/cp.con");
             // The relative target resolves from the conquest folder to Berlin/cp.con, which is
             // inside the level, so the link is followed and the file copied.
             fs::create_symlink("../cp.con", b.dir / "user/Berlin/conquest/ControlPoints.con");
             b.inspected();
         },
         logic(start),
         nothing(),
         {},
         [](Bench& b) { hasFile(b, b.addon() + "SinglePlayer\\ControlPoints.con"); }},
        {"a SoldierSpawns.con that cannot be read",
         "Button2Click (Start)",
         [](Bench& b) {
             b.map();
             // Permissions are removed before inspection; fs::perms::none does not stop a
             // superuser from reading the file.
             fs::permissions(b.dir / "user/Berlin/conquest/SoldierSpawns.con", fs::perms::none);
             b.inspected();
             // The run itself may write its addon and state files.
             fs::permissions(b.dir / "prog", fs::perms::all, fs::perm_options::add);
             // Each entry below prog gets all permission bits added, so the only unreadable input
             // left is the spawn script.
             for (const auto& entry : fs::recursive_directory_iterator(b.dir / "prog"))
                 fs::permissions(entry.path(), fs::perms::all, fs::perm_options::add);
         },
         logic(start),
         // The level's own file, which the user can mend; not the addon's copy of it.
         box("Cannot open file \"{user}Berlin/conquest/SoldierSpawns.con\"."),
         {},
         {},
         As::Unprivileged},
        {"a spawn script without position lines",
         "Button2Click (Start)",
         [](Bench& b) {
             b.map();
             // A script with only a comment line has no positions; the check expects an empty
             // soldier list, with a space before the line end.
             writeFile(b.dir / "user/Berlin/conquest/SoldierSpawns.con", "rem no soldiers\r\n");
             b.inspected();
         },
         logic(start),
         nothing(),
         {},
         [](Bench& b) {
             const std::string script = readFile(b.host(b.addon() + "AIPathFinding.con"));
             EXPECT_NE(script.find("ai.setMapSpawnPoints 1 \r\n"), std::string::npos);
         }},
        {"a folder named AIPathFinding.con in the addon",
         "Button2Click (Start)",
         [](Bench& b) {
             b.inspected();
             // StrategicAreas.con is not written either, so it comes after AIPathFinding.con in
             // the run.
             fs::create_directories(b.dir / "prog/bf1942/levels/Berlin_001/AIPathFinding.con");
         },
         logic(start),
         box("Cannot create file \"{addon}AIPathFinding.con\"."),
         {},
         [](Bench& b) { noFile(b, b.addon() + "AI\\StrategicAreas.con"); }},
        {"a spawn script of 50 MB",
         "Button2Click (Start)",
         [](Bench& b) {
             b.map();
             // 50u << 20 is 52,428,800 bytes, far more position lines than the limit of 1000.
             writeFile(b.dir / "user/Berlin/conquest/SoldierSpawns.con", bigSpawnScript(50u << 20));
             b.inspected();
         },
         logic([](Bench& b) {
             // Called directly so the returned notices can be checked; only the 1000-point notice
             // is expected.
             const auto result = generate::generateAddonScripts(b.project, false, false);
             ASSERT_EQ(result.notices.size(), 1u);
             EXPECT_NE(result.notices[0].find("only the first 1000 were used"), std::string::npos);
         }),
         nothing(),
         {},
         [](Bench& b) {
             const std::string script = readFile(b.host(b.addon() + "AIPathFinding.con"));
             EXPECT_NE(script.find("ai.setMapSpawnPoints 1 0.5/0,1.5/1,"), std::string::npos);
         }},
        {"full disk (files limited to 1000 bytes) over an earlier addon",
         "Button2Click (Start)",
         [](Bench& b) {
             b.generated();
             // An earlier addon exists with a short ai.con, so the failing write meets a file that
             // is already there.
             writeFile(b.host(b.addon() + "ai.con"), "the earlier ai.con\r\n");
         },
         logic(start),
         box("Cannot create file \"{addon}ai.con\"."),
         {"bf1942/levels/Berlin_001/ai.con", "temp/stats.tvl"},
         {},
         As::FullDisk},
        {"a map folder path of 4,000 characters",
         "Image12Click, OK and Start",
         [](Bench& b) {
             // The path is built and filled before the handlers run: the level fixture, a
             // terrain.con giving world size 1024, and an empty init.con to choose.
             const std::string folder = deepFolder(b, 4000);
             fs::create_directories(folder);
             testsupport::copyFixture("generate/small-map/map", folder);
             writeFile(fs::path(folder) / "init/terrain.con", "GeometryTemplate.worldSize 1024\r\n");
             writeFile(fs::path(folder) / "init.con", "");
             b.project.levelFolder = folder;  // where the check finds it
         },
         logic([](Bench& b) {
             const std::string folder = b.project.levelFolder;
             ASSERT_EQ(folder.size(), 4000u);
             // The field is cleared so that chooseUnpackedMap, not the setup, sets it from the
             // chosen init.con.
             b.project.levelFolder.clear();
             intake::chooseUnpackedMap(b.project, folder + "init.con");
             intake::inspectMap(b.project, SourceKind::Unpacked);
             b.project.mapName = "Berlin";  // the addon's name; the deep level's own is 190 letters long
             // Ships on, landing craft off; the returned addon folder goes into the project for
             // the checks.
             b.project.addonFolder = generate::generateAddonScripts(b.project, true, false).addonFolder;
         }),
         nothing(),
         {},
         [](Bench& b) {
             // Choosing and inspecting kept the full 4000-character path and read the world size
             // from its terrain.con.
             EXPECT_EQ(b.project.levelFolder.size(), 4000u);
             EXPECT_EQ(b.project.worldSize, 1024);
             hasFile(b, b.addon() + "SinglePlayer\\SoldierSpawns.con");
             hasFile(b, b.addon() + "AIPathFinding.con");
         }},
    };
    runRows(rows);
}

TEST(BadInput, scriptEditor)
{
    // Each row drives the script editor's load or save with a given list index.
    const std::vector<Row> rows = {
        {"an entry whose file the map did not have",
         "ListBox1Click",
         [](Bench& b) {
             b.map();
             fs::remove(b.dir / "user/Berlin/conquest/ControlPoints.con");
             // The map lost ControlPoints.con before generation, so the addon has no copy; the
             // message shows that index 11 names SinglePlayer/ControlPoints.con.
             b.generated();
         },
         logic([](Bench& b) { generate::loadScriptText(b.project.addonFolder, generate::scriptEditorEntries(), 11); }),
         box("Cannot open file \"{addon}SinglePlayer/ControlPoints.con\"."),
         {"*"}},
        {"no entry selected",
         "Button3Click (save)",
         [](Bench& b) { b.generated(); },
         logic([](Bench& b) {
             // Index -1 stands for no selection.
             generate::saveScriptText(b.project.addonFolder, generate::scriptEditorEntries(), -1, "x");
         }),
         box("List index out of bounds (-1)."),
         {"*"}},
        {"no entry in the list (before Start)",
         "Button3Click (save)",
         [](Bench&) {},
         logic([](Bench& b) { generate::saveScriptText(b.project.addonFolder, {}, 0, "x"); }),
         box("List index out of bounds (0)."),
         {"*"}},
        {"a write-protected script",
         "Button3Click (save)",
         [](Bench& b) {
             b.generated();
             // Owner read only, so saving entry 2, Coop.con by the message, cannot open it for
             // writing.
             fs::permissions(b.host(b.addon() + "Coop.con"), fs::perms::owner_read);
         },
         logic([](Bench& b) {
             generate::saveScriptText(b.project.addonFolder, generate::scriptEditorEntries(), 2, "x");
         }),
         box("Cannot create file \"{addon}Coop.con\"."),
         {"*"}},
        {"full disk (failing write)",
         "Button3Click (save)",
         [](Bench& b) { b.generated(); },
         logic([](Bench& b) {
             // Turns on failing writes in the platform layer, so saving entry 0, ai.con, fails as
             // it would on a full disk.
             platform::testing::setWritesFail(true);
             generate::saveScriptText(b.project.addonFolder, generate::scriptEditorEntries(), 0, "changed");
         }),
         box("Cannot create file \"{addon}ai.con\"."),
         {"*"}},
    };
    runRows(rows);
}
