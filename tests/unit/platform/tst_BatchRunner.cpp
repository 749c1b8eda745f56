#include "platform/BatchRunner.h"
#include "platform/Files.h"
#include "rfa/ArchiveReader.h"
#include "rfa/ArchiveWriter.h"

#include "TestSupport.h"
#include "ToolSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace tarvelon;
using platform::BatchCommand;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// A display and dir's "bin" ahead on PATH, where a test puts its stand-in terminal,
// with the runner's terminal window on; undone when it goes, also when an assertion
// ends the test early.
class TerminalOnPath {
public:
    // Saves PATH, or /usr/bin:/bin when it is unset, then puts the test folder's bin first so its
    // x-terminal-emulator is found; sets a DISPLAY, clears the batch-terminal environment variable
    // and turns the runner's terminal window on.
    explicit TerminalOnPath(const TempDir& dir) : m_path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")
    {
        setenv("PATH", (dir.folder() + "bin:" + m_path).c_str(), 1);
        setenv("DISPLAY", ":99", 1);
        unsetenv("TARVELON_BATCH_TERMINAL");
        platform::setBatchTerminal(true);
    }

    // Restores the saved PATH, removes DISPLAY, and switches the terminal off both through the
    // environment variable, set to 0, and through setBatchTerminal.
    ~TerminalOnPath()
    {
        setenv("PATH", m_path.c_str(), 1);
        unsetenv("DISPLAY");
        setenv("TARVELON_BATCH_TERMINAL", "0", 1);
        platform::setBatchTerminal(false);
    }

    // Not copyable: a copy would undo the same settings a second time when it goes.
    TerminalOnPath(const TerminalOnPath&) = delete;
    TerminalOnPath& operator=(const TerminalOnPath&) = delete;

private:
    // PATH as it was before the constructor changed it.
    std::string m_path;
};

}  // namespace

TEST(BatchLines, areReadAsTheCommandInterpreterWould)
{
    using Kind = BatchCommand::Kind;
    struct Case {
        const char* line;
        Kind kind;
        std::vector<std::string> arguments;
    };
    // Quotes group words and are dropped from the argument; a trailing blank, a double blank and
    // the command's case change nothing, and a program is known with or without .exe.
    const Case cases[] = {
        {"copy \"C:\\My Maps\\Berlin.rfa\" \"D:\\Tarvelon\\Berlin.rfa\"",
         Kind::Copy,
         {"C:\\My Maps\\Berlin.rfa", "D:\\Tarvelon\\Berlin.rfa"}},
        {"rfaunpack.exe Berlin.rfa ", Kind::Program, {"Berlin.rfa"}},
        {"rfaPack.exe bf1942\\levels\\Berlin_001  bf1942/levels/Berlin \"Berlin_001.rfa\"",
         Kind::Program,
         {"bf1942\\levels\\Berlin_001", "bf1942/levels/Berlin", "Berlin_001.rfa"}},
        {"RFAUNPACK El Alamein.rfa", Kind::Program, {"El", "Alamein.rfa"}},
        {"del \"D:\\Tarvelon\\Berlin.rfa\"", Kind::Delete, {"D:\\Tarvelon\\Berlin.rfa"}},
        {"COPY \"a & b.rfa\" \"c|d^e<f>.rfa\"", Kind::Copy, {"a & b.rfa", "c|d^e<f>.rfa"}},
        {"copy a\"b c\"d e", Kind::Copy, {"ab cd", "e"}},
        {"   \t ", Kind::Empty, {}},
        {"", Kind::Empty, {}},
    };
    // An unquoted name with a space splits into two arguments, as in the RFAUNPACK case; quoted
    // special characters are kept as text, and quotes opening and closing mid-word join the parts,
    // so a"b c"d gives ab cd.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const BatchCommand command = platform::parseBatchLine(c.line);
        // problem is printed only to explain a wrong kind.
        EXPECT_EQ(command.kind, c.kind) << command.problem;
        EXPECT_EQ(command.arguments, c.arguments);
    }

    // &, |, > and ^ outside quotes are refused, and % even inside quotes; so are an unclosed
    // quote, too few arguments, wildcards and unknown commands such as notepad, rfaPack2.exe and
    // start.
    const std::pair<const char*, const char*> refused[] = {
        {"copy \"a\" \"b\" & del \"a\"", "character &"},
        {"rfaunpack.exe x.rfa | more", "character |"},
        {"del a > out.txt", "character >"},
        {"del ^a", "character ^"},
        {"copy \"%TEMP%\\a\" \"b\"", "%"},
        {"copy \"a b", "not closed"},
        {"copy \"a\"", "source file and a target"},
        {"del", "needs a file"},
        {"del *.rfa", "wildcards"},
        {"notepad readme.txt", "'notepad' is not a command"},
        {"rfaPack2.exe a b c", "is not a command"},
        {"start pack.bat", "is not a command"},
    };
    for (const auto& [line, why] : refused) {
        SCOPED_TRACE(line);
        const BatchCommand command = platform::parseBatchLine(line);
        EXPECT_EQ(command.kind, Kind::Refused);
        EXPECT_NE(command.problem.find(why), std::string::npos) << command.problem;
    }
}

TEST(BatchLines, toolsAreFoundInTheGivenFoldersInOrderWhateverTheirCase)
{
    TempDir dir;
    // Writes a script at path, either executable for its owner or only readable, and returns its
    // full path.
    const auto tool = [&](const std::string& path, bool executable) {
        writeFile(dir / path, "#!/bin/sh\n");
        fs::permissions(dir / path, executable ? fs::perms::owner_all : fs::perms::owner_read);
        return (dir / path).string();
    };
    const std::string work = tool("work/RFAUNPACK.EXE", true);
    tool("work/rfapack", false);
    const std::string besideExe = tool("beside/rfaPack.exe", true);
    const std::string beside = tool("beside/rfaPack", true);
    const std::vector<std::string> folders{(dir / "work").string(), (dir / "beside").string()};

    // The tool is matched whatever its case and with or without .exe: RFAUNPACK.EXE answers both
    // rfaunpack.exe and rfaUnpack.
    EXPECT_EQ(platform::findBatchTool("rfaunpack.exe", folders), work);
    EXPECT_EQ(platform::findBatchTool("rfaUnpack", folders), work);
    // work/rfapack is skipped for not being executable; beside holds both rfaPack and rfaPack.exe,
    // and the bare name is taken.
    EXPECT_EQ(platform::findBatchTool("rfaPack.exe", folders), beside) << "not executable, then bare name first";
    // A tool found nowhere gives an empty string.
    EXPECT_EQ(platform::findBatchTool("rfaPack.exe", {(dir / "nowhere").string()}), "");
    (void)besideExe;
}

namespace {
// Builds a program layout under prog and packs a small level, init.con and Init/Terrain.con, into
// "My Maps/Berlin.rfa", whose folder name has a space; returns the program folder with its
// trailing slash.
std::string programFolderWithArchive(const TempDir& dir)
{
    testsupport::makeProgramLayout(dir / "prog");
    writeFile(dir / "src/init.con", "rem init\r\n");
    writeFile(dir / "src/Init/Terrain.con", "GeometryTemplate.worldSize 1024\r\n");
    fs::create_directories(dir / "My Maps");
    rfa::packFolder(dir / "src", "bf1942/levels/Berlin", dir / "My Maps/Berlin.rfa");
    return dir.folder() + "prog/";
}
}  // namespace

TEST(BatchRunner, unpacksAMapWithTheThreeLinesOfTheMapSourceStep)
{
    testsupport::BuiltTools tools;
    TempDir dir;
    const std::string programFolder = programFolderWithArchive(dir);
    // The three lines copy the archive into the program folder, unpack it there and delete the
    // copy.
    const lines::LineList lines{
        "copy \"" + dir.folder() + "My Maps/Berlin.rfa\" \"" + programFolder + "Berlin.rfa\"",
        "rfaunpack.exe Berlin.rfa ",
        "del \"" + programFolder + "Berlin.rfa\"",
    };
    auto batch = platform::startBatchFile(programFolder, "unpack.bat", lines, true);
    ASSERT_TRUE(testsupport::waitUntilEnded(batch));
    EXPECT_EQ(batch.exitStatus(), 0);
    // Unpacking puts the files under the archive's stored prefix below the program folder, with
    // their content unchanged.
    EXPECT_EQ(readFile(dir / "prog/bf1942/levels/Berlin/init.con"), "rem init\r\n");
    EXPECT_EQ(readFile(dir / "prog/bf1942/levels/Berlin/Init/Terrain.con"), "GeometryTemplate.worldSize 1024\r\n");
    EXPECT_FALSE(fs::exists(dir / "prog/Berlin.rfa"));
    EXPECT_TRUE(fs::exists(dir / "My Maps/Berlin.rfa"));
}

TEST(BatchRunner, packsTheAddonWithTheFirstPackingLinesAndAgainUnchanged)
{
    testsupport::BuiltTools tools;
    TempDir dir;
    testsupport::makeProgramLayout(dir / "prog");
    writeFile(dir / "prog/bf1942/levels/Berlin_001/ai.con", "ai.createallmaps\r\n");
    fs::create_directories(dir / "chosen");
    const std::string programFolder = dir.folder() + "prog/";
    // rfaPack takes the folder to pack, the prefix stored in the archive and the archive name; the
    // double blank counts as one separator.
    const lines::LineList lines{
        "rfaPack.exe bf1942\\levels\\Berlin_001  bf1942/levels/Berlin \"Berlin_001.rfa\"",
        "copy \"" + programFolder + "Berlin_001.rfa\" \"" + dir.folder() + "chosen/Berlin_001.rfa\"",
    };
    auto batch = platform::startBatchFile(programFolder, "pack.bat", lines, false);
    ASSERT_TRUE(testsupport::waitUntilEnded(batch));
    EXPECT_EQ(batch.exitStatus(), 0);
    const rfa::ArchiveReader reader(dir / "chosen/Berlin_001.rfa");
    ASSERT_EQ(reader.entries().size(), 1u);
    // The entry is named with the second argument's prefix, Berlin, not with the folder's
    // Berlin_001.
    EXPECT_EQ(reader.entries()[0].name, "bf1942/levels/Berlin/ai.con");

    writeFile(dir / "prog/bf1942/levels/Berlin_001/Pathfinding/Tank.raw", "map");
    // Rerunning the saved pack.bat packs the folder as it now is, so the file added since gives a
    // second entry.
    auto final = platform::startExistingBatchFile(programFolder, "pack.bat");
    ASSERT_TRUE(testsupport::waitUntilEnded(final));
    EXPECT_EQ(rfa::ArchiveReader(dir / "chosen/Berlin_001.rfa").entries().size(), 2u);
}

// A copy out of the batch's working folder goes to a place of the user's (the first
// packing's archive): it reaches the disk before it counts. The program's own copies
// into the working folder (a map archive about to be unpacked) are not forced.
TEST(BatchRunner, aCopyToTheUsersPlaceReachesTheDisk)
{
    TempDir dir;
    writeFile(dir / "prog/Berlin_001.rfa", "new");
    writeFile(dir / "chosen/Berlin_001.rfa", "old");
    writeFile(dir / "maps/Berlin.rfa", "map");
    struct Case {
        const char* why;
        std::string line;
        fs::path target;
        std::vector<std::string> syncs;
    };
    // In the expected log the temporary .tvtmp- file is synced while the target still holds old,
    // then the chosen folder once the target holds new; a copy into prog, the working folder,
    // syncs nothing.
    const Case cases[] = {
        {"the packed archive to the chosen place",
         "copy \"" + dir.folder() + "prog/Berlin_001.rfa\" \"" + dir.folder() + "chosen/Berlin_001.rfa\"",
         dir / "chosen/Berlin_001.rfa", {"file .tvtmp- (new) / target: old", "folder chosen / target: new"}},
        {"a map archive into the working folder",
         "copy \"" + dir.folder() + "maps/Berlin.rfa\" \"" + dir.folder() + "prog/Berlin.rfa\"", dir / "prog/Berlin.rfa",
         {}},
    };
    const fs::path before = fs::current_path();
    // runBatchLines works in the current folder, so the test moves into prog and moves back after
    // the loop.
    fs::current_path(dir / "prog");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Records the sync events that touch this target while it lives.
        testsupport::SyncLog syncs(c.target);
        std::ostringstream out;
        // The second argument is left empty; the runner's output goes to out and is printed only
        // if the status is not 0.
        EXPECT_EQ(platform::runBatchLines(lines::LineList{c.line}, {}, out), 0) << out.str();
        EXPECT_EQ(syncs.events, c.syncs);
    }
    fs::current_path(before);
}

TEST(BatchRunner, refusesALineWithASpecialCharacterAndGoesOnWithTheNext)
{
    testsupport::BuiltTools tools;
    TempDir dir;
    writeFile(dir / "a.txt", "a");
    // The first line is refused for its & and does nothing; the runner goes on, so c.txt is
    // copied, yet the batch ends with status 1.
    const lines::LineList lines{
        "copy \"a.txt\" \"b.txt\" & del \"a.txt\"",
        "copy \"a.txt\" \"c.txt\"",
        "del \"missing.txt\"",
    };
    auto batch = platform::startBatchFile(dir.folder(), "x.bat", lines, true);
    ASSERT_TRUE(testsupport::waitUntilEnded(batch));
    EXPECT_EQ(batch.exitStatus(), 1);
    // a.txt survives, showing that the del after & never ran.
    EXPECT_TRUE(fs::exists(dir / "a.txt"));
    EXPECT_FALSE(fs::exists(dir / "b.txt"));
    EXPECT_TRUE(fs::exists(dir / "c.txt"));
}

TEST(BatchRunner, staysRunningInsideATerminalWindowUntilTheBatchEnds)
{
    // A stand-in terminal that hands the command on and returns at once, as terminals
    // with a window server do, and a slow stand-in tool beside a copy of the runner.
    TempDir dir;
    writeFile(dir / "bin/x-terminal-emulator",
              "#!/bin/sh\nshift\n\"$@\" < /dev/null > \"$(dirname \"$0\")/../window.log\" 2>&1 &\nexit 0\n");
    fs::permissions(dir / "bin/x-terminal-emulator", fs::perms::owner_all);
    fs::create_directories(dir / "work");
    testsupport::RunnerWithoutTools runner(dir / "runner");
    // The tool sleeps 1 s before writing its arguments, so it is still working when the test looks
    // after 500 ms.
    writeFile(dir / "runner/rfapack", "#!/bin/sh\nsleep 1\necho \"$@\" > packed.txt\n");
    fs::permissions(dir / "runner/rfapack", fs::perms::owner_all);

    const TerminalOnPath terminal(dir);

    auto batch = platform::startBatchFile(dir.folder() + "work/", "pack.bat", {"rfaPack.exe a b \"c.rfa\""}, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The batch must still count as running though the terminal has already returned.
    EXPECT_TRUE(batch.running());
    EXPECT_FALSE(fs::exists(dir / "work/packed.txt"));
    EXPECT_TRUE(testsupport::waitUntilEnded(batch));
    EXPECT_EQ(batch.exitStatus(), 0);
    // The tool received its arguments with the quotes removed.
    EXPECT_EQ(readFile(dir / "work/packed.txt"), "a b c.rfa\n");
    // The window log shows the batch line after a >.
    EXPECT_NE(readFile(dir / "window.log").find(">rfaPack.exe a b \"c.rfa\""), std::string::npos);

    // A refused line still gives status 1 when the batch runs in the window.
    auto refused = platform::startBatchFile(dir.folder() + "work/", "bad.bat", {"del x & del y"}, true);
    EXPECT_TRUE(testsupport::waitUntilEnded(refused));
    EXPECT_EQ(refused.exitStatus(), 1);
}

// The terminal's window closed while the batch runs is a failure; a terminal that
// cannot run the batch leaves it to the runner, which runs it without a window.
TEST(BatchRunner, aClosedTerminalWindowFailsAndAFailedTerminalRunsTheBatchHere)
{
    struct Case {
        const char* why;
        const char* terminal;
        int exitStatus;
        bool packed;
    };
    // exit 1 makes the terminal fail, so the runner runs the batch itself and the tool finishes;
    // the second terminal kills its backgrounded command after 0.3 s, well before the 2 s tool
    // ends, and the batch fails with nothing packed.
    const Case cases[] = {
        {"terminal failed", "exit 1\n", 0, true},
        {"window closed", "shift\n\"$@\" < /dev/null > /dev/null 2>&1 &\nsleep 0.3; kill -9 $!\n", 1, false},
    };
    TempDir dir;
    testsupport::RunnerWithoutTools runner(dir / "runner");
    writeFile(dir / "runner/rfapack", "#!/bin/sh\nsleep 2\necho \"$@\" > packed.txt\n");
    fs::permissions(dir / "runner/rfapack", fs::perms::owner_all);
    const TerminalOnPath terminal(dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh work folder, so packed.txt from the first case cannot count for the second.
        fs::remove_all(dir / "work");
        fs::create_directories(dir / "work");
        // The terminal script is rewritten for each case, while the one TerminalOnPath keeps bin
        // first on PATH for both.
        writeFile(dir / "bin/x-terminal-emulator", std::string("#!/bin/sh\n") + c.terminal);
        fs::permissions(dir / "bin/x-terminal-emulator", fs::perms::owner_all);
        auto batch = platform::startBatchFile(dir.folder() + "work/", "pack.bat", {"rfaPack.exe a"}, true);
        EXPECT_TRUE(testsupport::waitUntilEnded(batch));
        EXPECT_EQ(batch.exitStatus(), c.exitStatus);
        EXPECT_EQ(fs::exists(dir / "work/packed.txt"), c.packed);
    }
}

// Archives are unpacked into the working folder: a tool of that name there, or one on
// PATH, is never started; only the tools installed beside the runner are.
TEST(BatchRunner, startsOnlyTheToolsInstalledBesideIt)
{
    TempDir dir;
    testsupport::RunnerWithoutTools runner(dir / "runner");
    // Scripts named like the tools, in the working folder and in a folder put first on PATH, each
    // leave a file named ran if started.
    for (const char* planted : {"work/rfaPack", "work/RFAUNPACK.EXE", "bin/rfaPack", "bin/rfaunpack"}) {
        writeFile(dir / planted, "#!/bin/sh\ntouch \"" + dir.folder() + "ran\"\n");
        fs::permissions(dir / planted, fs::perms::owner_all);
    }
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    setenv("PATH", (dir.folder() + "bin:" + path).c_str(), 1);
    auto batch = platform::startBatchFile(dir.folder() + "work/", "x.bat",
                                          {"rfaPack.exe a b \"c.rfa\"", "rfaunpack.exe c.rfa"}, true);
    const bool ended = testsupport::waitUntilEnded(batch);
    // PATH is put back before the ASSERT, so a wait that fails does not leave it changed for later
    // tests.
    setenv("PATH", path.c_str(), 1);
    ASSERT_TRUE(ended);
    EXPECT_EQ(batch.exitStatus(), 1);
    // No planted script ran, though both lines named tools those scripts could match.
    EXPECT_FALSE(fs::exists(dir / "ran"));
}
