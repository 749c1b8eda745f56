// Bad input for the batch runner, the first packing, the pathmap import, the final
// packing, the pathmap state file a later run trusts, and the archive tools.

#include "BadInputRows.h"

#include "lines/LineList.h"
#include "lines/StepError.h"
#include "packing/FinalPacking.h"
#include "packing/FirstPacking.h"
#include "packing/NetworkMerge.h"
#include "packing/PathmapImport.h"
#include "platform/BatchRunner.h"
#include "platform/Files.h"
#include "project/BatchLines.h"
#include "rfa/Extract.h"

#include <gtest/gtest.h>

#include <sstream>

namespace fs = std::filesystem;
using namespace tarvelon;
using namespace tarvelon::badinput;
using testsupport::Bench;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Creates "target" before extracting, so the checks can call fs::is_empty on it even when
// extraction throws; std::filesystem throws for a missing path. The archive path is given in
// program form and mapped to the host path.
void unpackInto(Bench& b, const std::string& archive)
{
    fs::create_directories(b.dir / "target");
    rfa::ExtractOptions o;
    o.threads = 2;
    rfa::extractArchive(b.host(archive), b.dir / "target", o);
}

// The state file of a first packing into the user's "out" folder, with the game folder
// "game" beside it, and the "pack.bat" of that first packing.
void pathmapState(Bench& b)
{
    // Four lines, each ending in CR LF: addon folder, game folder, archive path without extension,
    // level name. This is the same layout that writePathmapState writes.
    writeFile(b.dir / "prog/temp/pathf.tvl",
              b.addon() + "\r\n" + b.user + "game\\\r\n" + b.user + "out\\Berlin_001\r\nBerlin\r\n");
    // pack.bat comes from the same firstPackLines the first packing uses, so the state file and
    // the batch agree. The planted-file rows each break this agreement in one way.
    writeFile(b.dir / "prog/pack.bat",
              project::firstPackLines(b.prog, "Berlin", b.user + "out\\Berlin_001").toBytesWithoutFinalBreak());
}

}  // namespace

TEST(BadInput, batchRunner)
{
    const std::vector<Row> rows = {
        {"batch lines with & outside quotes, a missing file, an unknown command",
         "the batch runner",
         [](Bench& b) {
             writeFile(b.dir / "user/important.txt", "keep me");
             // Running from the program folder makes relative names such as "x.rfa" resolve there.
             fs::current_path(b.dir / "prog");
         },
         [](Bench& b) {
             std::ostringstream out;
             // Each line trips a different refusal or failure. The expected output lists all four
             // in order, so the runner reports every line instead of stopping at the first, and
             // then exits with 1.
             const lines::LineList lines{"rfaunpack.exe nothere.rfa & del \"" + b.user + "important.txt\"",
                                         "copy \"" + b.user + "missing.rfa\" \"x.rfa\"",
                                         "format c:", "del \"" + b.user + "important.txt\" | more"};
             const int status = platform::runBatchLines(lines, {TARVELON_BUILD_ROOT "/"}, out);
             b.output = out.str();
             return status;
         },
         exitWith(1,
                  "~*Refused: the character & outside double quotes*cannot find the file*'format' is not a "
                  "command*Refused: the character |*"),
         {"*"}},
    };
    runRows(rows);
}

TEST(BadInput, firstPacking)
{
    const std::vector<Row> rows = {
        {"read-only program folder",
         "Label42Click (pack.bat)",
         [](Bench& b) {
             b.generated();
             fs::create_directories(b.dir / "user/out");
             // Run unprivileged, because a privileged account can write into a read-only folder
             // and the create would succeed.
             readOnly(b.dir / "prog");
         },
         logic([](Bench& b) { packing::FirstPacking(b.project, b.user + "out\\Berlin_001"); }),
         box("Cannot create file \"{prog}pack.bat\"."),
         {"*"},
         {},
         As::Unprivileged},
        {"full disk at pack.bat",
         "Label42Click (pack.bat)",
         [](Bench& b) {
             b.generated();
             fs::create_directories(b.dir / "user/out");
         },
         logic([](Bench& b) {
             std::vector<int> progress;
             // Writes fail from here on. The progress is checked only on the error path and the
             // error is rethrown, so the row still sees the message box.
             platform::testing::setWritesFail(true);
             try {
                 packing::FirstPacking(b.project, b.user + "out\\Berlin_001", [&](int p) { progress.push_back(p); });
             } catch (const StepError&) {
                 EXPECT_EQ(progress, std::vector<int>{20});  // packbar stays at 20
                 throw;
             }
         }),
         box("Cannot create file \"{prog}pack.bat\"."),
         {"*"}},
        {"an addon folder the tool cannot pack (removed)",
         "Label42Click (the wait)",
         [](Bench& b) {
             b.generated();
             fs::create_directories(b.dir / "user/out");
             // With the addon folder gone the batch fails. The check shows that pathf.tvl is not
             // written after a failed wait.
             fs::remove_all(b.host(b.addon()));
         },
         logic([](Bench& b) {
             packing::FirstPacking packing(b.project, b.user + "out\\Berlin_001");
             waitFor(packing);
         }),
         box("~The batch file \"{prog}pack.bat\" ended with a failure*"),
         {},
         [](Bench& b) { noFile(b, b.prog + "temp\\pathf.tvl"); }},
        {"no temp folder in the program folder",
         "Label42Click (state file)",
         [](Bench& b) {
             b.generated();
             // writePathmapState needs the archive path for its third line. Without temp/ the
             // create fails.
             b.project.addonArchivePath = b.user + "out\\Berlin_001";
             fs::remove_all(b.dir / "prog/temp");
         },
         logic([](Bench& b) { packing::writePathmapState(b.project); }),
         box("Cannot create file \"{prog}temp/pathf.tvl\"."),
         {"*"}},
        {"a level name with a command-interpreter special character",
         "Label42Click (pack.bat)",
         [](Bench& b) { b.project.mapName = "Ber%lin"; },
         logic([](Bench& b) { packing::FirstPacking(b.project, b.user + "out\\Ber%lin_001"); }),
         box("~Cannot use \"Ber%lin*\" in a batch file: *"),
         {"*"}},
    };
    runRows(rows);
}

TEST(BadInput, pathmapImportAndFinalPacking)
{
    const std::vector<Row> rows = {
        {"no pathmap state file",
         "Button6Click (import)",
         [](Bench& b) { remember(b); },
         logic([](Bench& b) { packing::importPathmaps(b.project); }),
         box("Cannot open file \"{prog}temp/pathf.tvl\"."),
         {"*"},
         unchanged},
        {"no ai.con in the addon",
         "Button6Click (import)",
         [](Bench& b) {
             // The addon folder exists but is empty, so ai.con is missing. The check shows that
             // the fields from the state file were applied before ai.con was opened.
             fs::create_directories(b.host(b.addon()));
             pathmapState(b);
         },
         logic([](Bench& b) { packing::importPathmaps(b.project); }),
         box("Cannot open file \"{addon}ai.con\"."),
         {"*"},
         [](Bench& b) {
             EXPECT_EQ(b.project.addonFolder, b.addon());
             EXPECT_EQ(b.project.gamePath, b.user + "game\\");
             EXPECT_EQ(b.project.addonArchivePath, b.user + "out\\Berlin_001");
             EXPECT_EQ(b.project.mapName, "Berlin");
         }},
        {"a game folder without pathmaps",
         "Button6Click (import)",
         [](Bench& b) {
             b.generated();
             fs::create_directories(b.dir / "user/game");
             pathmapState(b);
         },
         logic([](Bench& b) { packing::importPathmaps(b.project); }),
         box("I/O error: cannot open folder \"{user}game/bf1942/levels/Berlin/Pathfinding/\"."),
         {},
         [](Bench& b) {
             // ai.con has already been rewritten when the Pathfinding folder of the game fails to
             // open, so the rewrite remains.
             const std::string ai = readFile(b.host(b.addon() + "ai.con"));
             EXPECT_EQ(ai.find("ai.createallmaps"), std::string::npos);  // already rewritten
         }},
        {"a pathmap state file with one line",
         "Button6Click (import)",
         [](Bench& b) {
             b.generated();
             // A one-line state file reads as an empty level name and is refused.
             writeFile(b.dir / "prog/temp/pathf.tvl", b.addon() + "\r\n");
             remember(b);
         },
         logic([](Bench& b) { packing::importPathmaps(b.project); }),
         box("The pathmap state file \"{prog}temp\\pathf.tvl\" names no level (\"\"). Pack the addon for the first "
             "time again."),
         {"*"},
         unchanged},
        {"an addon without its Pathfinding folder (copies fail)",
         "Button6Click (import)",
         [](Bench& b) {
             b.generated();
             // With the addon's Pathfinding folder removed each copy fails, yet the import still
             // rewrites ai.con. Failed copies come back as a result that failedPathmapsMessage
             // turns into text.
             fs::remove_all(b.host(b.addon() + "Pathfinding"));
             writeFile(b.dir / "user/game/bf1942/levels/Berlin/Pathfinding/Tank0Level0Map.raw", "map");
             pathmapState(b);
         },
         logic([](Bench& b) {
             // As the window shows it once the import has done the rest.
             const std::string failed = packing::failedPathmapsMessage(b.project, packing::importPathmaps(b.project));
             if (!failed.empty())
                 throw StepError(failed);
         }),
         box("Could not copy \"Tank0Level0Map.raw\" from \"{user}game/bf1942/levels/Berlin/Pathfinding/\" into "
             "\"{addon}Pathfinding/\" (the disk may be full). Copy the pathmaps again."),
         {},
         [](Bench& b) {
             noFile(b, b.addon() + "Pathfinding\\Tank0Level0Map.raw");
             EXPECT_EQ(readFile(b.host(b.addon() + "ai.con")).find("ai.createallmaps"), std::string::npos);
         }},
        {"no addon archive known (final packing before any import)",
         "Button7Click (Pack)",
         [](Bench&) {},
         logic([](Bench& b) { packing::FinalPacking packing(b.project); }),
         box("~No addon archive is known yet.*"),
         {"*"}},
        {"no pack.bat in the program folder",
         "Button7Click (Pack)",
         [](Bench& b) { b.project.addonArchivePath = b.user + "out\\Berlin_001"; },
         logic([](Bench& b) { packing::FinalPacking packing(b.project); }),
         box("Cannot open file \"{prog}pack.bat\". The first packing writes it."),
         {"*"}},
    };
    runRows(rows);
}

// The pathmap state file that a later run trusts.
TEST(BadInput, pathmapStateFile)
{
    const std::vector<Row> rows = {
        {"a planted pathmap state file (no first packing)",
         "tarvelon-cli finish",
         [](Bench& b) {
             // The state file matches the first packing, but pack.bat is gone, so the CLI refuses
             // to trust it.
             b.generated();
             pathmapState(b);
             fs::remove(b.dir / "prog/pack.bat");
         },
         [](Bench& b) { return cli(b, {"finish"}); },
         exitWith(1, "~The pathmap state file \"{prog}temp\\pathf.tvl\" does not belong to the first packing*"),
         {"*"}},
        {"a planted pathmap state file and pack.bat naming a file of the user's",
         "tarvelon-cli finish",
         [](Bench& b) {
             b.generated();
             // Here the state file and pack.bat agree, so it is the archive name "notes.rfa"
             // itself that is refused as no addon archive of "Berlin".
             writeFile(b.dir / "user/notes.rfa", "the user's notes");
             writeFile(b.dir / "prog/temp/pathf.tvl",
                       b.addon() + "\r\n" + b.user + "game\\\r\n" + b.user + "notes\r\nBerlin\r\n");
             writeFile(b.dir / "prog/pack.bat",
                       project::firstPackLines(b.prog, "Berlin", b.user + "notes").toBytesWithoutFinalBreak());
         },
         [](Bench& b) { return cli(b, {"finish"}); },
         exitWith(1, "~The pathmap state file * names \"{user}notes.rfa\", which is no addon archive of \"Berlin\"*"),
         {"*"}},
        {"a map archive name with a command-interpreter special character",
         "Image13Click (map archive)",
         [](Bench& b) { b.archive("Ber&lin.rfa"); },
         logic([](Bench& b) { packing::chooseMergeMapArchive(b.project, b.user + "Ber&lin.rfa"); }),
         box("~Cannot use \"{user}Ber&lin.rfa\" in a batch file: *"),
         {"*"},
         [](Bench& b) { EXPECT_EQ(b.project.mergeMapArchive, ""); }},
    };
    runRows(rows);
}

// The archive tools (rfaunpack): hostile and damaged archives.
TEST(BadInput, archiveTools)
{
    const std::vector<Row> rows = {
        {"a truncated archive",
         "rfaunpack",
         [](Bench& b) {
             b.archive();
             // Halving the file cuts the archive. The target stays empty, so no partial entry is
             // left behind.
             fs::resize_file(b.dir / "user/Berlin.rfa", fs::file_size(b.dir / "user/Berlin.rfa") / 2);
         },
         logic([](Bench& b) { unpackInto(b, b.user + "Berlin.rfa"); }),
         box("~*Berlin.rfa*"),
         {"*"},
         [](Bench& b) { EXPECT_TRUE(fs::is_empty(b.dir / "target")); }},
        {"an archive with an entry escaping its folder",
         "rfaunpack",
         [](Bench& b) {
             // "../evil.con" would resolve to the bench root beside "target". Neither file is
             // written, not even the good init.con, so the check comes before any write.
             b.rawArchive("Berlin.rfa", {{"bf1942/levels/Berlin/init.con", "ok"}, {"../evil.con", "x"}});
         },
         logic([](Bench& b) { unpackInto(b, b.user + "Berlin.rfa"); }),
         box("~The archive \"*Berlin.rfa\" holds an entry that cannot be unpacked safely: \"../evil.con\"*"),
         {"*"},
         [](Bench& b) {
             EXPECT_TRUE(fs::is_empty(b.dir / "target"));
             EXPECT_FALSE(fs::exists(b.dir / "evil.con"));
         }},
        {"full disk (files limited to 1000 bytes)",
         "rfaunpack",
         [](Bench& b) {
             // With files capped at 1000 bytes, the 2-byte small.con fits and the 40000-byte
             // big.raw cannot, so the message names big.raw.
             b.rawArchive("Berlin.rfa", {{"small.con", "ok"}, {"big.raw", std::string(40000, 'x')}});
         },
         logic([](Bench& b) { unpackInto(b, b.user + "Berlin.rfa"); }),
         box("~*big.raw*"),
         {"*"},
         {},
         As::FullDisk},
    };
    runRows(rows);
}
