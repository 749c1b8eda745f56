/*
 * Tests packing::importPathmaps, which reads the four-line state file temp/pathf.tvl that the
 * first packing leaves, refuses it unless it agrees with that packing's pack.bat, and then
 * restores its values into the project p. It then removes one "ai.createallmaps" line from the
 * addon's ai.con and copies the *.raw pathmaps from the game's level Pathfinding folder into the
 * addon's. The fixture builds a folder tree with a valid state file and pack.bat, so each test
 * breaks only the part it examines. The steps run in that order, and a failure leaves the earlier
 * steps done and the later ones undone.
 */
#include "packing/PathmapImport.h"

#include "project/BatchLines.h"

#include "PackingTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace tarvelon;
using testsupport::errorOf;
using testsupport::readFile;
using testsupport::slashed;
using testsupport::writeFile;

namespace {

// A program folder with an addon for "Berlin", a game folder with its pathmaps and the
// state file of the first packing.
struct PathmapImportTest : testsupport::ProgramFolderTest {
    // Backslashed and ending in a separator, the form the state file holds and p.addonFolder is
    // compared against.
    std::string addon;
    std::string game;
    // The game's pathmap folder for the map Berlin; importPathmaps lists and copies from here.
    fs::path pathmaps;

    PathmapImportTest()
    {
        // The addon folder is the map name Berlin with a suffix; a folder of another level's name
        // is refused in the state-file test.
        addon = dir.folder() + "bf1942\\levels\\Berlin_001\\";
        game = dir.folder() + "game\\";
        pathmaps = dir / "game/bf1942/levels/Berlin/Pathfinding";
        fs::create_directories(dir / "bf1942/levels/Berlin_001/Pathfinding");
        fs::create_directories(pathmaps);
        // Four CRLF-ended lines: addon folder, game folder, archive path and map name.
        writeFile(dir / "temp/pathf.tvl", addon + "\r\n" + game + "\r\nD:\\Addons\\Berlin_001\r\nBerlin\r\n");
        // The archive path here must match the third line of the state file, or the state file is
        // refused.
        firstPacking("D:\\Addons\\Berlin_001");
    }

    // The "pack.bat" that the first packing to archivePath leaves.
    void firstPacking(const std::string& archivePath, const std::string& mapName = "Berlin")
    {
        writeFile(dir / "pack.bat",
                  project::firstPackLines(dir.folder(), mapName, archivePath).toBytesWithoutFinalBreak());
    }

    fs::path addonFile(const std::string& relative) const { return dir / "bf1942/levels/Berlin_001" / relative; }
};

}  // namespace

TEST_F(PathmapImportTest, restoresTheProjectTakesOutTheFirstCommandAndCopiesThePathmaps)
{
    // Mixed breaks: a bare-LF line, an upper-case match, a match with a trailing blank, two later
    // matches, an empty line and a last line of one blank with no break.
    writeFile(addonFile("ai.con"), "rem first\nAI.CreateAllMaps\r\nai.createallmaps \r\nai.createallmaps\r\n\r\n ");
    // Five are the exact names that are skipped; the others differ by letter case, name or
    // extension case, or do not end in ".raw". Each file's content is its own name.
    for (const char* name : {"Infantry1Level0Map8Bit.raw", "Car4Level0Map8Bit.raw", "Tank0Level0Map8Bit.raw",
                             "Boat2Level0Map8Bit.raw", "Landingcraft3Level0Map8Bit.raw", "infantry1Level0Map8Bit.raw",
                             "Tank1Level0Map.raw", "Boat.RAW", "readme.txt", "Tank.raw.bak"})
        writeFile(pathmaps / name, name);
    // A folder whose name matches *.raw must be neither listed nor copied.
    fs::create_directories(pathmaps / "folder.raw");

    const auto result = packing::importPathmaps(p);

    // All four fields come from the state file's lines in order.
    EXPECT_EQ(p.addonFolder, addon);
    EXPECT_EQ(p.gamePath, game);
    EXPECT_EQ(p.addonArchivePath, "D:\\Addons\\Berlin_001");
    EXPECT_EQ(p.mapName, "Berlin");
    // The folder joins the game path, bf1942\levels\, the map name and Pathfinding\, in
    // backslashed form with a trailing separator.
    EXPECT_EQ(packing::pathmapFolder(p), game + "bf1942\\levels\\Berlin\\Pathfinding\\");

    // Only the first exact line (any letter case) goes; a trailing blank keeps a line.
    EXPECT_EQ(readFile(addonFile("ai.con")), "rem first\r\nai.createallmaps \r\nai.createallmaps\r\n\r\n \r\n");

    // "*.raw" as Windows matches it, sorted by name; the five names exactly are skipped.
    EXPECT_EQ(
        result.listed,
        (std::vector<std::string>{"Boat.RAW", "Boat2Level0Map8Bit.raw", "Car4Level0Map8Bit.raw",
                                  "Infantry1Level0Map8Bit.raw", "infantry1Level0Map8Bit.raw",
                                  "Landingcraft3Level0Map8Bit.raw", "Tank0Level0Map8Bit.raw", "Tank1Level0Map.raw"}));
    // "infantry1..." differs from the skipped "Infantry1..." only by case, so the skip compares
    // exactly while the listing's sort ignores case.
    EXPECT_EQ(result.copied,
              (std::vector<std::string>{"Boat.RAW", "infantry1Level0Map8Bit.raw", "Tank1Level0Map.raw"}));
    // Directory order is unspecified, so the names are sorted before comparing; exactly the three
    // copied files arrive.
    std::vector<std::string> inAddon;
    for (const auto& entry : fs::directory_iterator(addonFile("Pathfinding")))
        inAddon.push_back(entry.path().filename().string());
    std::sort(inAddon.begin(), inAddon.end());
    EXPECT_EQ(inAddon, (std::vector<std::string>{"Boat.RAW", "Tank1Level0Map.raw", "infantry1Level0Map8Bit.raw"}));
    EXPECT_EQ(readFile(addonFile("Pathfinding/Tank1Level0Map.raw")), "Tank1Level0Map.raw");

    // A second import takes the next command and copies again.
    writeFile(addonFile("Pathfinding/Tank1Level0Map.raw"), "stale");
    // With "AI.CreateAllMaps" gone, the next exact match is the plain "ai.createallmaps"; the line
    // with a trailing blank stays again, and "stale" is overwritten.
    packing::importPathmaps(p);
    EXPECT_EQ(readFile(addonFile("ai.con")), "rem first\r\nai.createallmaps \r\n\r\n \r\n");
    EXPECT_EQ(readFile(addonFile("Pathfinding/Tank1Level0Map.raw")), "Tank1Level0Map.raw");
}

TEST_F(PathmapImportTest, failuresStopWhereTheyHappen)
{
    // No state file: nothing changes.
    fs::remove(dir / "temp/pathf.tvl");
    // A marker: if it survives, p was not touched before the error.
    p.mapName = "kept";
    EXPECT_EQ(errorOf([&] { packing::importPathmaps(p); }), "Cannot open file \"" + dir.folder() + "temp/pathf.tvl\".");
    EXPECT_EQ(p.mapName, "kept");

    // No ai.con: the values read stay set.
    writeFile(dir / "temp/pathf.tvl", addon + "\r\n" + game + "\r\nD:\\Addons\\Berlin_001\r\nBerlin\r\n");
    // Replaced by the state file's third line, which shows the state was applied before ai.con was
    // opened.
    p.addonArchivePath = "old";
    EXPECT_EQ(errorOf([&] { packing::importPathmaps(p); }), "Cannot open file \"" + slashed(addon) + "ai.con\".");
    EXPECT_EQ(p.addonFolder, addon);
    EXPECT_EQ(p.gamePath, game);
    EXPECT_EQ(p.addonArchivePath, "D:\\Addons\\Berlin_001");
    EXPECT_EQ(p.mapName, "Berlin");

    // No pathmap folder: ai.con is already written, nothing is copied.
    writeFile(dir / "temp/pathf.tvl", addon + "\r\n" + game + "\r\nD:\\Addons\\Berlin_001\r\nBerlin\r\n");
    // LF-only input with the command first; the rewrite keeps "run x" and ends it with CRLF.
    writeFile(addonFile("ai.con"), "ai.createallmaps\nrun x");
    // With the game's pathmap folder gone, the listing fails after ai.con has been rewritten.
    fs::remove_all(pathmaps);
    EXPECT_EQ(errorOf([&] { packing::importPathmaps(p); }),
              "I/O error: cannot open folder \"" + slashed(game + "bf1942\\levels\\Berlin\\Pathfinding\\") + "\".");
    EXPECT_EQ(readFile(addonFile("ai.con")), "run x\r\n");
    EXPECT_TRUE(fs::is_empty(addonFile("Pathfinding")));
}

TEST_F(PathmapImportTest, aStateFileIsTakenOnlyAsTheFirstPackingLeftIt)
{
    writeFile(addonFile("ai.con"), "ai.createallmaps\r\n");
    writeFile(dir / "user/id_rsa", "secret");
    writeFile(dir / "user/notes.rfa", "not an archive");
    const std::string user = dir.folder() + "user\\";
    struct Case {
        const char* why;
        std::string state;
        std::string packedTo;  // what "pack.bat" copies to; empty: no pack.bat
    };
    const Case cases[] = {
        {"two lines", addon + "\r\n" + game, "D:\\Addons\\Berlin_001"},
        {"a folder outside the levels", user + "\r\n" + game + "\r\nD:\\Addons\\Berlin_001\r\nBerlin\r\n",
         "D:\\Addons\\Berlin_001"},
        {"another level's folder",
         dir.folder() + "bf1942\\levels\\Paris_001\\\r\n" + game + "\r\nD:\\Addons\\Berlin_001\r\nBerlin\r\n",
         "D:\\Addons\\Berlin_001"},
        {"a level name leaving the folder",
         dir.folder() + "bf1942\\levels\\..\\..\\user_001\\\r\n" + game + "\r\nD:\\x\r\n..\\..\\user\r\n", "D:\\x"},
        {"no pack.bat", addon + "\r\n" + game + "\r\nD:\\Addons\\Berlin_001\r\nBerlin\r\n", ""},
        {"an archive the first packing did not write", addon + "\r\n" + game + "\r\n" + user + "id_rsa\r\nBerlin\r\n",
         "D:\\Addons\\Berlin_001"},
        {"a file of the user's that is no archive, pack.bat planted too",
         addon + "\r\n" + game + "\r\n" + user + "notes\r\nBerlin\r\n", user + "notes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        writeFile(dir / "temp/pathf.tvl", c.state);
        // Each case starts without pack.bat and writes one only where packedTo is set, so no case
        // inherits the previous one's.
        fs::remove(dir / "pack.bat");
        if (!c.packedTo.empty())
            firstPacking(c.packedTo);
        p.mapName = "kept";
        const std::string message = errorOf([&] { packing::importPathmaps(p); });
        EXPECT_TRUE(testsupport::contains(message, "The pathmap state file")) << message;
        EXPECT_EQ(p.mapName, "kept");
        EXPECT_EQ(readFile(addonFile("ai.con")), "ai.createallmaps\r\n");
        EXPECT_EQ(readFile(dir / "user/id_rsa"), "secret");
        EXPECT_EQ(readFile(dir / "user/notes.rfa"), "not an archive");
    }
}

TEST_F(PathmapImportTest, aPathmapThatCannotBeCopiedIsNamed)
{
    writeFile(addonFile("ai.con"), "ai.createallmaps\r\n");
    writeFile(pathmaps / "Tank1Level0Map.raw", "tank");
    writeFile(pathmaps / "Boat1Level0Map.raw", "boat");
    // Where the copy would go, a folder: the copy fails as on a full disk.
    fs::create_directories(addonFile("Pathfinding/Tank1Level0Map.raw"));
    const auto result = packing::importPathmaps(p);
    // Boat1 is still copied: a failed copy does not stop the others.
    EXPECT_EQ(result.copied, (std::vector<std::string>{"Boat1Level0Map.raw"}));
    EXPECT_EQ(result.failed, (std::vector<std::string>{"Tank1Level0Map.raw"}));
    // The message uses forward slashes for both folders and names each file that failed.
    EXPECT_EQ(packing::failedPathmapsMessage(p, result),
              "Could not copy \"Tank1Level0Map.raw\" from \"" + slashed(game)
                  + "bf1942/levels/Berlin/Pathfinding/\" into \"" + slashed(addon)
                  + "Pathfinding/\" (the disk may be full). Copy the pathmaps again.");
    // An empty result gives an empty message, so nothing needs to be shown.
    EXPECT_EQ(packing::failedPathmapsMessage(p, {}), "");
}
