// Bad input for the network merge, through the window's steps and the command line.

#include "BadInputRows.h"
#include "ToolSupport.h"

#include "packing/NetworkMerge.h"
#include "platform/BatchFile.h"
#include "rfa/ArchiveReader.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace tarvelon;
using namespace tarvelon::badinput;
using testsupport::Bench;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// ASSERT inside a void helper only returns from the helper, yet it still marks the running test as
// failed when the batch does not end.
void waitUntilEnded(platform::BatchProcess batch)
{
    ASSERT_TRUE(testsupport::waitUntilEnded(batch)) << "the batch did not end";
}

// Picks the map archive Berlin.rfa and the addon archive Berlin_001.rfa, through the same calls
// the merge window uses.
void mergeChosen(Bench& b)
{
    packing::chooseMergeMapArchive(b.project, b.archive("Berlin.rfa"));
    packing::chooseMergeAddonArchive(b.project, b.archive("Berlin_001.rfa"));
}

// The fixture map packed as the user's archive, then moved into the Network folder.
void inNetwork(Bench& b, const std::string& file)
{
    // b.archive places the packed archive in the user folder, which is why it is then moved from
    // "user" into "prog/Network".
    b.archive(file, "Berlin");
    fs::rename(b.dir / "user" / file, b.dir / "prog/Network" / file);
}

// The batches run through a script that runs body (with $batch, the batch file's name)
// and then this build's runner, unless body ends first.
void runnerScript(Bench& b, const std::string& body)
{
    // The script sets $batch to its last argument, runs body, and then execs the real batch runner
    // with all its arguments. If body kills the shell or exits, the runner never starts, which
    // lets a case stop a chosen batch part-way.
    const fs::path script = b.dir / "runner.sh";
    writeFile(script,
              "#!/bin/sh\nfor a; do batch=$a; done\n" + body
                  + "\nexec " TARVELON_BUILD_ROOT "/tarvelon-batch \"$@\"\n");
    // The script must be executable for setBatchRunner to run it.
    fs::permissions(script, fs::perms::owner_all);
    platform::setBatchRunner(script.string());
}

// "Connect map and addon" with its wait.
void connect(Bench& b, packing::MergeOptions options)
{
    packing::MergePacking merge(b.project, options);
    waitFor(merge);
}

// "Unpack" as it ends well.
void unpacked(Bench& b)
{
    waitUntilEnded(packing::unpackForMerge(b.project));
}

// Only the two fields under test are set; every other merge option keeps its default.
packing::MergeOptions options(bool fix, packing::AddonHandling handling)
{
    packing::MergeOptions o;
    o.fixOldAddon = fix;
    o.handling = handling;
    return o;
}

}  // namespace

TEST(BadInput, networkMerge)
{
    using H = packing::AddonHandling;
    // Each row gives a case name, the window step or command it stands for, a setup, the action
    // and the expected outcome. After those come a list of paths and, in some rows, a check run
    // afterwards.
    const std::vector<Row> rows = {
        {"no archive chosen",
         "Button10Click (Unpack)",
         [](Bench&) {},
         logic([](Bench& b) { packing::unpackForMerge(b.project); }),
         box("Choose the map archive first."),
         {"*"}},
        {"no Network folder in the program folder",
         "Button10Click (Unpack)",
         [](Bench& b) {
             mergeChosen(b);
             // Without the Network folder there is nowhere to write unpack.bat, so the unpacking
             // fails at its first file.
             fs::remove_all(b.dir / "prog/Network");
         },
         logic([](Bench& b) { packing::unpackForMerge(b.project); }),
         box("Cannot create file \"{prog}Network/unpack.bat\"."),
         {"*"}},
        {"fix option before the unpacking (no level folder), Delete it",
         "Button8Click (Connect)",
         [](Bench& b) { mergeChosen(b); },
         logic([](Bench& b) { connect(b, options(true, H::Delete)); }),
         box("~The unpacked map and addon are missing (\"{prog}Network\\bf1942\\levels\\Berlin\\\")*stay as they "
             "were."),
         {"*"}},
        {"fix option with an empty level folder, Delete it",
         "Button8Click (Connect)",
         [](Bench& b) {
             mergeChosen(b);
             // The level folder exists but holds nothing, so the check looks at its content, not
             // only at whether it exists.
             fs::create_directories(b.dir / "prog/Network/bf1942/levels/Berlin");
         },
         logic([](Bench& b) { connect(b, options(true, H::Delete)); }),
         box("~The unpacked level \"{prog}Network\\bf1942\\levels\\Berlin\\\" lacks *stay as they were."),
         {"*"}},
        {"a half-unpacked level (a file cut short), Delete it",
         "Button8Click (Connect)",
         [](Bench& b) {
             mergeChosen(b);
             unpacked(b);
             // After a full unpacking, terrain.con is cut to 3 bytes, so it no longer matches the
             // archives.
             fs::resize_file(b.dir / "prog/Network/bf1942/levels/Berlin/init/terrain.con", 3);
         },
         logic([](Bench& b) { connect(b, options(false, H::Delete)); }),
         box("~The unpacked level * lacks \"init/terrain.con\" as the archives hold it*stay as they were."),
         {"*"}},
        {"Delete it before the unpacking",
         "Button8Click (Connect)",
         [](Bench& b) { mergeChosen(b); },
         logic([](Bench& b) { connect(b, options(false, H::Delete)); }),
         box("~The unpacked map and addon are missing (\"{prog}Network\\bf1942\\levels\\Berlin\\\")*stay as they "
             "were."),
         {"*"}},
        {"Create a backup without a backup path",
         "Button8Click (Connect)",
         [](Bench& b) {
             mergeChosen(b);
             fs::create_directories(b.dir / "prog/Network/bf1942/levels/Berlin");
         },
         logic([](Bench& b) { connect(b, options(false, H::Backup)); }),
         box("~No place for the backup has been chosen (\"Path\"). The addon archive \"{user}Berlin_001.rfa\" stays "
             "where it is."),
         {"*"}},
        {"Create a backup into a folder that does not exist",
         "Button8Click (Connect)",
         [](Bench& b) {
             mergeChosen(b);
             fs::create_directories(b.dir / "prog/Network/bf1942/levels/Berlin");
             // A backup path whose folder does not exist, so the copy fails.
             b.project.addonBackupPath = b.user + "no-such-folder\\Berlin_001.rfa";
         },
         logic([](Bench& b) { connect(b, options(false, H::Backup)); }),
         box("~Cannot copy the addon archive \"{user}Berlin_001.rfa\" to *. The addon archive stays where it is."),
         {"*"}},
        {"a map archive picked in the program's Network folder",
         "Button10Click (Unpack)",
         [](Bench& b) {
             inNetwork(b, "Berlin.rfa");
             // The map archive is picked from inside the Network folder, the same folder the
             // unpacking works in.
             packing::chooseMergeMapArchive(b.project, b.prog + "Network\\Berlin.rfa");
             packing::chooseMergeAddonArchive(b.project, b.archive("Berlin_001.rfa"));
         },
         logic([](Bench& b) { waitUntilEnded(packing::unpackForMerge(b.project)); }),
         nothing(),
         {"Network/Berlin.rfa"},
         [](Bench& b) { hasFile(b, b.prog + "Network\\bf1942\\levels\\Berlin\\init.con"); }},
        {"a map archive picked in the program's Network folder",
         "Button10Click, then Button8Click (Connect)",
         [](Bench& b) {
             inNetwork(b, "Berlin.rfa");
             packing::chooseMergeMapArchive(b.project, b.prog + "Network\\Berlin.rfa");
             packing::chooseMergeAddonArchive(b.project, b.archive("Berlin_001.rfa"));
         },
         logic([](Bench& b) {
             // Unpacks, then connects with LetItBe. Afterwards the joined archive is expected at
             // the map archive's path in Network.
             unpacked(b);
             connect(b, options(false, H::LetItBe));
         }),
         nothing(),
         {},
         [](Bench& b) {
             // The joined archive took the map archive's place.
             const rfa::ArchiveReader merged(b.host(b.prog + "Network\\Berlin.rfa"));
             EXPECT_FALSE(merged.entries().empty());
         }},
        {"an addon archive picked in the program's Network folder",
         "Button10Click (Unpack)",
         [](Bench& b) {
             inNetwork(b, "Berlin_001.rfa");
             packing::chooseMergeMapArchive(b.project, b.archive("Berlin.rfa"));
             packing::chooseMergeAddonArchive(b.project, b.prog + "Network\\Berlin_001.rfa");
         },
         logic([](Bench& b) { waitUntilEnded(packing::unpackForMerge(b.project)); }),
         nothing(),
         {"Network/Berlin_001.rfa"}},
        {"another file named like the map archive in the Network folder",
         "Button10Click (Unpack)",
         [](Bench& b) {
             // An unrelated file with the map archive's name already lies in Network before the
             // unpacking.
             writeFile(b.dir / "prog/Network/Berlin.rfa", "someone else's archive");
             mergeChosen(b);
         },
         logic([](Bench& b) { waitUntilEnded(packing::unpackForMerge(b.project)); }),
         box("~A file named \"Berlin.rfa\" already lies in the folder \"{prog}Network\\\"*"),
         {"*"}},
        {"another file named like the map archive in the Network folder",
         "Button8Click (Connect)",
         [](Bench& b) {
             mergeChosen(b);
             unpacked(b);
             // The same kind of file appears only after the unpacking, and this row expects no
             // message.
             writeFile(b.dir / "prog/Network/Berlin.rfa", "someone else's archive");
         },
         logic([](Bench& b) { connect(b, options(false, H::LetItBe)); }),
         nothing(),
         {"Network/Berlin.rfa"}},
        {"a copy of the map archive that a killed unpacking left in the Network folder",
         "Button10Click (Unpack)",
         [](Bench& b) {
             mergeChosen(b);
             // A copy of the map archive and a half-written file, as a killed unpacking would
             // leave them. The final check expects both to be gone after a new unpacking, with
             // init.con unpacked.
             fs::copy_file(b.dir / "user/Berlin.rfa", b.dir / "prog/Network/Berlin.rfa");
             writeFile(b.dir / "prog/Network/bf1942/levels/Berlin/half.con", "half");
         },
         logic([](Bench& b) { unpacked(b); }),
         nothing(),
         {},
         [](Bench& b) {
             noFile(b, b.prog + "Network\\Berlin.rfa");
             noFile(b, b.prog + "Network\\bf1942\\levels\\Berlin\\half.con");
             hasFile(b, b.prog + "Network\\bf1942\\levels\\Berlin\\init.con");
         }},
    };
    // runRows runs each row through its setup, action and expected outcome.
    runRows(rows);
}

// The whole merge from the command line with --delete-addon: every failure ends with
// exit status 1 and both of the user's archives as they were.
TEST(BadInput, networkMergeFromTheCommandLine)
{
    const std::vector<Row> rows = {
        {"a map archive with a damaged table",
         "tarvelon-cli merge --delete-addon",
         [](Bench& b) {
             b.archive("Berlin_001.rfa");
             b.archive("Berlin.rfa");
             // Cutting the last 5 bytes damages the archive table, so the map archive cannot be
             // read.
             fs::resize_file(b.dir / "user/Berlin.rfa", fs::file_size(b.dir / "user/Berlin.rfa") - 5);
         },
         [](Bench& b) {
             return cli(b, {"merge", b.user + "Berlin.rfa", b.user + "Berlin_001.rfa", "--delete-addon"});
         },
         exitWith(1, "~*Berlin.rfa*"),
         {"*"}},
        {"a map archive with files of another level",
         "tarvelon-cli merge --delete-addon",
         [](Bench& b) {
             b.archive("Berlin_001.rfa");
             // One entry lies in the Berlin level and the other in Paris, so the archive is
             // refused for its Paris entry.
             b.rawArchive("Berlin.rfa",
                          {{"bf1942/levels/Berlin/init.con", "ok"}, {"bf1942/levels/Paris/init.con", "x"}});
         },
         [](Bench& b) {
             return cli(b, {"merge", b.user + "Berlin.rfa", b.user + "Berlin_001.rfa", "--delete-addon"});
         },
         exitWith(1, "~The archive *Berlin.rfa\" is refused: its entry \"bf1942/levels/Paris/init.con\" lies outside*"),
         {"*"}},
        {"the same archive as map and addon",
         "tarvelon-cli merge --delete-addon",
         [](Bench& b) { b.archive("Berlin.rfa"); },
         [](Bench& b) {
             // The same path is passed as both map and addon.
             return cli(b, {"merge", b.user + "Berlin.rfa", b.user + "Berlin.rfa", "--delete-addon"});
         },
         exitWith(1, "~The map archive and the addon archive are one file*"),
         {"*"}},
        {"a killed unpacking",
         "tarvelon-cli merge --delete-addon",
         [](Bench& b) {
             mergeChosen(b);
             // During unpack.bat, the script writes a stub init.con and then kills its own shell,
             // so the runner never starts and the batch ends with a failure.
             runnerScript(b,
                          "[ \"$batch\" = unpack.bat ] && mkdir -p bf1942/levels/Berlin && echo x > "
                          "bf1942/levels/Berlin/init.con && kill -9 $$");
         },
         [](Bench& b) {
             return cli(b, {"merge", b.user + "Berlin.rfa", b.user + "Berlin_001.rfa", "--delete-addon"});
         },
         exitWith(1, "~The batch file \"Network\\unpack.bat\" ended with a failure*both archives stay as they were.\n"),
         {}},
        {"an unpacking that ended early without a failure",
         "tarvelon-cli merge --delete-addon",
         [](Bench& b) {
             mergeChosen(b);
             // Same stub, but the script exits with status 0, so the batch looks successful while
             // the level stays incomplete.
             runnerScript(b,
                          "[ \"$batch\" = unpack.bat ] && mkdir -p bf1942/levels/Berlin && echo x > "
                          "bf1942/levels/Berlin/init.con && exit 0");
         },
         [](Bench& b) {
             return cli(b, {"merge", b.user + "Berlin.rfa", b.user + "Berlin_001.rfa", "--delete-addon"});
         },
         exitWith(1, "~The unpacked level * lacks *stay as they were.\n"),
         {}},
        {"full disk (files limited to 1000 bytes)",
         "tarvelon-cli merge --delete-addon",
         [](Bench& b) { mergeChosen(b); },
         [](Bench& b) {
             return cli(b, {"merge", b.user + "Berlin.rfa", b.user + "Berlin_001.rfa", "--delete-addon"});
         },
         exitWith(1, "~*unpack.bat\" ended with a failure*"),
         {},
         {},
         As::FullDisk},
        {"a failing packer",
         "tarvelon-cli merge --delete-addon",
         [](Bench& b) {
             mergeChosen(b);
             // Only pack.bat fails, with status 1; for other batches the test in the script is
             // false and the real runner runs.
             runnerScript(b, "[ \"$batch\" = pack.bat ] && exit 1");
         },
         [](Bench& b) {
             return cli(b, {"merge", b.user + "Berlin.rfa", b.user + "Berlin_001.rfa", "--delete-addon"});
         },
         exitWith(1, "~The batch file \"{prog}Network\\pack.bat\" ended with a failure*stay as they were.\n"),
         {}},
        {"a packer that leaves a file out",
         "tarvelon-cli merge --delete-addon",
         [](Bench& b) {
             mergeChosen(b);
             // During pack.bat, init.con is removed and then the real runner packs what is left.
             // The final check expects no Berlin.joined.rfa to remain in Network.
             runnerScript(b, "[ \"$batch\" = pack.bat ] && rm bf1942/levels/Berlin/init.con");
         },
         [](Bench& b) {
             return cli(b, {"merge", b.user + "Berlin.rfa", b.user + "Berlin_001.rfa", "--delete-addon"});
         },
         exitWith(1, "~The joined archive * lacks \"init.con\".*stay as they were.\n"),
         {},
         [](Bench& b) { noFile(b, b.prog + "Network\\Berlin.joined.rfa"); }},
    };
    runRows(rows);
}
