/*
 * Tests parseCommandLine from both sides. The first test feeds each command's accepted forms and
 * checks the fields of the returned Invocation. The second feeds bad argument lists and checks
 * that the UsageError text contains an expected fragment. problemOf turns either outcome of a
 * parse into a string, so every bad case is checked the same way.
 */
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

using namespace tarvelon::cli;

namespace {

// Returns the UsageError message, or "(accepted)" when parsing succeeds; that word contains none
// of the expected problems, so a wrongly accepted list fails the substring check. Any other
// exception escapes and fails the test.
std::string problemOf(const std::vector<std::string>& args)
{
    try {
        parseCommandLine(args);
    } catch (const UsageError& e) {
        return e.what();
    }
    return "(accepted)";
}

}  // namespace

TEST(CommandLine, takesTheContractsForms)
{
    // Here --program-folder comes before the command; the propose case below gives it after the
    // operand, and both forms are accepted.
    const Invocation addon = parseCommandLine({"--program-folder", "P", "addon", "maps/Demo.RFA", "--ships", "--areas",
                                               "a.json", "--game-folder", "G", "--pack", "out/Demo_001"});
    EXPECT_EQ(addon.command, Command::Addon);
    EXPECT_EQ(addon.programFolder, "P");
    EXPECT_EQ(addon.map, "maps/Demo.RFA");
    EXPECT_TRUE(addon.ships);
    EXPECT_FALSE(addon.landingCraft);
    EXPECT_EQ(addon.areasFile, "a.json");
    EXPECT_EQ(addon.gameFolder, "G");
    EXPECT_EQ(addon.packTo, "out/Demo_001");

    // The init.con match ignores case: "INIT.CON" is taken here, "init.con" for propose below.
    const Invocation unpacked = parseCommandLine({"addon", "levels/Demo/INIT.CON", "--landing-craft"});
    EXPECT_EQ(unpacked.map, "levels/Demo/INIT.CON");
    EXPECT_TRUE(unpacked.landingCraft);
    // Options not given test as false, so programFolder and packTo can be absent, unlike the
    // always-present fields.
    EXPECT_FALSE(unpacked.programFolder);
    EXPECT_FALSE(unpacked.packTo);

    EXPECT_EQ(parseCommandLine({"finish"}).command, Command::Finish);

    const Invocation propose = parseCommandLine({"propose", "Demo/init.con", "--program-folder", "P"});
    EXPECT_EQ(propose.command, Command::Propose);
    EXPECT_EQ(propose.map, "Demo/init.con");
    EXPECT_EQ(propose.programFolder, "P");
    // The word "auto" is not read as a file name; it becomes the areasAuto value.
    EXPECT_EQ(parseCommandLine({"addon", "a.rfa", "--areas", "auto"}).areasFile, areasAuto);

    const Invocation merge = parseCommandLine({"merge", "Demo.rfa", "Demo_001.rfa", "--fix-old", "--backup", "b"});
    EXPECT_EQ(merge.mapArchive, "Demo.rfa");
    EXPECT_EQ(merge.addonArchive, "Demo_001.rfa");
    EXPECT_TRUE(merge.fixOld);
    EXPECT_EQ(merge.addonHandling, AddonHandling::Backup);
    EXPECT_EQ(merge.backupPath, "b");
    EXPECT_EQ(parseCommandLine({"merge", "a.rfa", "b.rfa", "--delete-addon"}).addonHandling, AddonHandling::Delete);
    // With neither --delete-addon nor --backup, the addon handling defaults to LetItBe.
    EXPECT_EQ(parseCommandLine({"merge", "a.rfa", "b.rfa"}).addonHandling, AddonHandling::LetItBe);

    const Invocation check = parseCommandLine({"check", "levels/Demo_001", "--json"});
    EXPECT_EQ(check.command, Command::Check);
    EXPECT_EQ(check.checkPath, "levels/Demo_001");
    EXPECT_TRUE(check.json);
    EXPECT_FALSE(parseCommandLine({"check", "Demo.rfa"}).json);

    const Invocation picture
        = parseCommandLine({"picture", "Demo.rfa", "demo.png", "--layers", "pathmap:Infantry1,control-points,areas"});
    EXPECT_EQ(picture.command, Command::Picture);
    EXPECT_EQ(picture.checkPath, "Demo.rfa");
    EXPECT_EQ(picture.pictureFile, "demo.png");
    // --layers splits on commas only, so "pathmap:Infantry1" stays one item with its name after
    // the colon.
    EXPECT_EQ(picture.layers, (std::vector<std::string>{"pathmap:Infantry1", "control-points", "areas"}));
    EXPECT_TRUE(parseCommandLine({"picture", "Demo", "demo.png"}).layers.empty());

    EXPECT_EQ(parseCommandLine({"--version"}).command, Command::Version);
    // --help after a command still yields Command::Help rather than an option error of addon.
    EXPECT_EQ(parseCommandLine({"addon", "--help"}).command, Command::Help);
}

TEST(CommandLine, refusesBadUsage)
{
    struct Case {
        std::vector<std::string> args;
        const char* problem;
    };
    // Each problem is a fragment of the full message. For example, "MAP must be a map archive"
    // matches "MAP must be a map archive (.rfa) or a level's init.con: Demo/init.conf". The cases
    // also show that an option taking a value refuses another option as that value. An empty layer
    // from a trailing comma is named as "" in the message.
    const Case cases[] = {
        {{}, "no command given"},
        {{"pack"}, "unknown command pack"},
        {{"addon"}, "addon needs MAP"},
        {{"addon", "Demo.zip"}, "MAP must be a map archive (.rfa) or a level's init.con: Demo.zip"},
        {{"addon", "Demo/init.conf"}, "MAP must be a map archive"},
        {{"addon", "a.rfa", "b.rfa"}, "addon takes one MAP, not 2"},
        {{"addon", "a.rfa", "--pack"}, "--pack needs a value"},
        {{"addon", "a.rfa", "--pack", "--ships"}, "--pack needs a value"},
        {{"addon", "a.rfa", "--ships", "--ships"}, "--ships is given twice"},
        {{"addon", "a.rfa", "--ship"}, "unknown option --ship"},
        {{"addon", "a.rfa", "--fix-old"}, "--fix-old is not an option of addon"},
        {{"finish", "a.rfa"}, "finish takes no operand: a.rfa"},
        {{"propose"}, "propose needs MAP"},
        {{"propose", "a.rfa", "b.rfa"}, "propose takes one MAP, not 2"},
        {{"propose", "Demo.zip"}, "MAP must be a map archive"},
        {{"propose", "a.rfa", "--areas", "x"}, "--areas is not an option of propose"},
        {{"finish", "--areas", "x"}, "--areas is not an option of finish"},
        {{"merge", "a.rfa"}, "merge needs MAP.rfa and ADDON.rfa"},
        {{"merge", "a.rfa", "b.zip"}, "merge joins two archives (.rfa): b.zip"},
        {{"merge", "a.rfa", "b.rfa", "--delete-addon", "--backup", "c"},
         "--delete-addon and --backup exclude each other"},
        {{"check"}, "check needs PATH"},
        {{"check", "a", "b"}, "check takes one PATH, not 2"},
        {{"check", "a", "--ships"}, "--ships is not an option of check"},
        {{"addon", "a.rfa", "--json"}, "--json is not an option of addon"},
        {{"picture", "Demo"}, "picture needs PATH"},
        {{"picture", "Demo", "a.png", "--layers", "spawns,pathmaps"}, "unknown layer \"pathmaps\""},
        {{"picture", "Demo", "a.png", "--layers", "pathmap:"}, "unknown layer \"pathmap:\""},
        {{"picture", "Demo", "a.png", "--layers", "spawns,"}, "unknown layer \"\""},
        {{"check", "Demo", "--layers", "areas"}, "--layers is not an option of check"},
    };
    for (const Case& c : cases) {
        // Names the failing argument list in the report, since one loop runs every case.
        SCOPED_TRACE(testing::PrintToString(c.args));
        const std::string problem = problemOf(c.args);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}
