/*
 * Tests how a level folder's game-mode subfolder is chosen. The choice is the first folder, in the
 * fixed order Conquest, SinglePlayer, Coop, TDM, Ctf, that holds both SoldierSpawns.con and
 * ObjectSpawns.con. Folder and file names are matched in any letter case. The result gives the
 * name in that list's spelling, and a path built from that spelling.
 */
#include "level/GameModeFolder.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarvelon;

TEST(GameModeFolder, theFirstFolderHoldingBothSpawnScripts)
{
    struct Case {
        const char* why;
        std::vector<std::string> files;
        const char* chosen;  // nullptr: none
    };
    // Each case builds a fresh folder that holds only the listed files.
    const Case cases[] = {
        {"conquest level", {"Conquest/SoldierSpawns.con", "Conquest/ObjectSpawns.con"}, "Conquest"},
        {"co-op level with only SinglePlayer",
         {"SinglePlayer/SoldierSpawns.con", "SinglePlayer/ObjectSpawns.con"},
         "SinglePlayer"},
        {"folder and files in any letter case",
         {"conquest/soldierspawns.con", "conquest/OBJECTSPAWNS.CON"},
         "Conquest"},
        {"Coop in other letter case", {"COOP/soldierspawns.con", "COOP/ObjectSpawns.con"}, "Coop"},
        {"Conquest before SinglePlayer",
         {"SinglePlayer/SoldierSpawns.con", "SinglePlayer/ObjectSpawns.con", "Conquest/SoldierSpawns.con",
          "Conquest/ObjectSpawns.con"},
         "Conquest"},
        {"a folder with one spawn script is passed over",
         {"Conquest/SoldierSpawns.con", "TDM/SoldierSpawns.con", "TDM/ObjectSpawns.con"},
         "TDM"},
        {"Ctf last", {"ctf/SoldierSpawns.con", "ctf/ObjectSpawns.con"}, "Ctf"},
        {"no spawn scripts anywhere", {"init.con", "Conquest/ControlPoints.con", "SoldierSpawns.con"}, nullptr},
        {"another game mode's folder is not looked in",
         {"Custom/SoldierSpawns.con", "Custom/ObjectSpawns.con"},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        testsupport::TempDir dir;
        for (const auto& file : c.files)
            testsupport::writeFile(dir / file, "rem\r\n");
        const auto chosen = level::chooseGameModeFolder(dir.folder());
        if (!c.chosen) {
            // gtest streams the message only when the expectation fails, that is, only when a
            // folder was chosen. So chosen is dereferenced only when it holds a value.
            EXPECT_FALSE(chosen.has_value()) << chosen->name;
            continue;
        }
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->name, c.chosen);
        // Even when the folder on disk is "conquest" or "COOP", the path uses the canonical name
        // followed by a backslash.
        EXPECT_EQ(chosen->path, dir.folder() + c.chosen + "\\");
    }
    // The fixed search order, joined with comma and blank.
    EXPECT_EQ(level::gameModeFolderList(), "Conquest, SinglePlayer, Coop, TDM, Ctf");
}
