// Bad input for tarvelon-cli: exit status 2 for bad usage, 1 for a failed step.

#include "BadInputRows.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace tarvelon;
using namespace tarvelon::badinput;
using testsupport::Bench;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// A one-entry areas list whose entry has an empty name; the expected message points at areas[0],
// the index of that single entry.
const char* const noAreas = "[{\"name\": \"\", \"first\": [1, 1], \"second\": [2, 2]}]";

}  // namespace

// Each row prepares a bench, runs the command line with the given arguments, checks the exit
// status and message, and, where a last lambda is given, runs a final check on disk.
TEST(BadInput, commandLine)
{
    const std::vector<Row> rows = {
        {"a malformed areas file",
         "tarvelon-cli addon --areas",
         [](Bench& b) {
             b.map();
             // The map is built first, so the areas file is the only bad input the command meets.
             writeFile(b.dir / "user/areas.json", noAreas);
         },
         [](Bench& b) {
             return cli(b, {"addon", b.user + "Berlin/init.con", "--areas", b.user + "areas.json"});
         },
         exitWith(2, "~tarvelon-cli: {user}areas.json: areas[0]*"),
         {"*"}},
        {"an archive with an entry escaping its folder",
         "tarvelon-cli addon",
         [](Bench& b) {
             // The first entry is a valid level script, so the refusal can only come from the
             // second entry.
             b.rawArchive("Berlin.rfa", {{"bf1942/levels/Berlin/init.con", "ok"}, {"../../evil.con", "x"}});
         },
         [](Bench& b) {
             return cli(b, {"addon", b.user + "Berlin.rfa"});
         },
         exitWith(1, "~The archive \"{user}Berlin.rfa\" is refused: its entry \"../../evil.con\" lies outside*"),
         {"*"},
         [](Bench& b) {
             // Neither the bench folder nor the folder above it may receive the refused entry's
             // file.
             EXPECT_FALSE(fs::exists(b.dir / "evil.con"));
             EXPECT_FALSE(fs::exists(b.dir.path().parent_path() / "evil.con"));
         }},
        {"an archive whose level folder is not named like the file",
         "tarvelon-cli addon",
         [](Bench& b) { b.archive("Berlin.rfa", "Paris"); },
         [](Bench& b) {
             return cli(b, {"addon", b.user + "Berlin.rfa"});
         },
         exitWith(1, "~The archive \"{user}Berlin.rfa\" is refused: its entry \"bf1942/levels/Paris/*"),
         {"*"}},
        {"no temp folder in the program folder", "tarvelon-cli addon",
         [](Bench& b) {
             b.map();
             // The step must fail when it creates temp/stats.tvl; this expected message is given
             // in full rather than as a pattern.
             fs::remove_all(b.dir / "prog/temp");
         },
         [](Bench& b) {
             return cli(b, {"addon", b.user + "Berlin/init.con"});
         },
         exitWith(1, "Cannot create file \"{prog}temp/stats.tvl\".\n")},
        {"a map name with a command-interpreter special character",
         "tarvelon-cli addon",
         [](Bench& b) { b.archive("Ber^lin.rfa"); },
         [](Bench& b) {
             // The caret is the escape character of the Windows command interpreter, so a name
             // holding it cannot be written into a batch file as it stands.
             return cli(b, {"addon", b.user + "Ber^lin.rfa"});
         },
         exitWith(1, "~Cannot use \"Ber^lin.rfa\" in a batch file*"),
         {"*"}},
    };
    runRows(rows);
}
