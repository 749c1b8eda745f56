/*
 * Checks the file layer of the platform code. Program paths, with backslashes and any letter case,
 * are resolved against folders that exist, and failures throw StepError naming the resolved host
 * path. A failed write leaves the old file and no temporary file behind. A write also sweeps
 * temporary files left by writers that have ended. The other tests pin copying, deleting, listing
 * by mask, creating and entering folders, and the refusal of links that lead out of a level
 * folder.
 */
#include "lines/StepError.h"
#include "platform/Files.h"
#include "platform/PathChecks.h"

#include "TestSupport.h"
#include "WriterProcesses.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace tarvelon;
using testsupport::errorOf;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

TEST(Files, writesLandInTheExistingFolderWhateverItsCase)
{
    TempDir dir;
    fs::create_directories(dir / "GameTypes");
    // The folder exists as GameTypes, so the program's spelling Gametypes, with a backslash, must
    // land in it rather than make a second folder.
    platform::writeLines(dir.folder() + "Gametypes\\Coop.con", lines::LineList{"a", " "});
    // Each line ends in CR LF, the last one included, and a line of a single blank is kept as it
    // is.
    EXPECT_EQ(readFile(dir / "GameTypes/Coop.con"), "a\r\n \r\n");
    // Reading back through yet another spelling gives two lines: the final break adds no empty
    // third line.
    EXPECT_EQ(platform::readLines(dir.folder() + "gametypes/coop.con"), (lines::LineList{"a", " "}));
}

TEST(Files, failuresNameThePathAsTheUserFindsIt)
{
    // The host path, one separator throughout, existing folders in their own spelling:
    // not the program's mix of "/" and "\\".
    TempDir dir;
    fs::create_directory(dir / "Levels");
    const std::string missing = dir.folder() + "levels\\nothere\\x.con";
    // Only the existing Levels keeps its own spelling; the missing parts keep the program's
    // spelling, joined with slashes.
    const std::string shown = dir.folder() + "Levels/nothere/x.con";
    EXPECT_EQ(errorOf([&] { platform::readLines(missing); }), "Cannot open file \"" + shown + "\".");
    EXPECT_EQ(errorOf([&] { platform::writeBytes(missing, "x"); }), "Cannot create file \"" + shown + "\".");
    EXPECT_EQ(errorOf([&] { platform::enterFolder(missing); }), "I/O error: cannot enter folder \"" + shown + "\".");
    EXPECT_EQ(errorOf([&] { platform::requireFolder(missing); }), "I/O error: cannot enter folder \"" + shown + "\".");
    EXPECT_EQ(errorOf([&] { platform::listFiles(missing, "*.raw"); }),
              "I/O error: cannot open folder \"" + shown + "\".");
    // A folder opened as a file fails as well; its path is already in host form, so the message
    // shows it unchanged.
    EXPECT_EQ(errorOf([&] { platform::readBytes(dir.folder()); }), "Cannot open file \"" + dir.folder() + "\".");
}

TEST(Files, aFailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    TempDir dir;
    writeFile(dir / "memory.tvl", "old");

    platform::testing::setWritesFail(true);
    EXPECT_THROW(platform::writeBytes(dir.folder() + "memory.tvl", "new"), StepError);
    platform::testing::setWritesFail(false);
    EXPECT_EQ(readFile(dir / "memory.tvl"), "old");

    // The second way to fail: the owner loses the write bit of the file.
    fs::permissions(dir / "memory.tvl", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_THROW(platform::writeBytes(dir.folder() + "memory.tvl", "new"), StepError);
    EXPECT_EQ(readFile(dir / "memory.tvl"), "old");

    // memory.tvl is the only entry left, so neither failure left a temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(Files, copyReplacesAndReportsAMissingSource)
{
    TempDir dir;
    writeFile(dir / "a.raw", "new");
    writeFile(dir / "b.raw", "old");
    EXPECT_TRUE(platform::copyFile(dir.folder() + "a.raw", dir.folder() + "b.raw"));
    EXPECT_EQ(readFile(dir / "b.raw"), "new");
    EXPECT_FALSE(platform::copyFile(dir.folder() + "none.raw", dir.folder() + "b.raw"));
    EXPECT_EQ(readFile(dir / "b.raw"), "new");
    // The delete finds a.raw through A.RAW; once the file is gone, a second delete reports false.
    EXPECT_TRUE(platform::deleteFile(dir.folder() + "A.RAW"));
    EXPECT_FALSE(platform::fileExists(dir.folder() + "a.raw"));
    EXPECT_FALSE(platform::deleteFile(dir.folder() + "a.raw"));
}

TEST(Files, listsPlainFilesByMaskSortedByName)
{
    TempDir dir;
    for (const char* name : {"b.raw", "A.raw", "c.RAW", "d.raw.txt", "e.dat", "a2.raw"})
        writeFile(dir / name, "");
    fs::create_directories(dir / "folder.raw");
    // The mask ignores case (c.RAW) but must match the whole name, so d.raw.txt is left out, and
    // the folder folder.raw is not listed.
    EXPECT_EQ(platform::listFiles(dir.folder(), "*.raw"),
              (std::vector<std::string>{"A.raw", "a2.raw", "b.raw", "c.RAW"}));
    EXPECT_TRUE(platform::matchesMask("Tank0Level0Map8Bit.raw", "*.raw"));
    EXPECT_TRUE(platform::matchesMask("x", "?"));
    EXPECT_FALSE(platform::matchesMask("raw", "*.raw"));
}

TEST(Files, createsAndEntersFolders)
{
    TempDir dir;
    EXPECT_TRUE(platform::createFolder(dir.folder() + "Berlin_001"));
    // A folder that exists in another case counts as existing, so no twin is made.
    EXPECT_FALSE(platform::createFolder(dir.folder() + "berlin_001"));
    const auto before = fs::current_path();
    // requireFolder only checks that the folder can be entered; the current folder must not move.
    platform::requireFolder(dir.folder() + "BERLIN_001\\");
    EXPECT_EQ(fs::current_path(), before);
    platform::enterFolder(dir.folder() + "BERLIN_001\\");
    EXPECT_EQ(fs::current_path(), fs::canonical(dir / "Berlin_001"));
    // Returns to the test's first folder so that later tests are unaffected.
    fs::current_path(before);
}

// A killed run leaves its temporary file beside the target; the next write in that
// folder takes it away, and leaves alone what another running process is writing.
// Whether the writer still runs is told by its process id, which a killed process
// keeps as a zombie while its parent (a container's first process, say) does not
// collect it, and which a later process may have got.
TEST(Files, temporaryFilesAreShortAndStaleOnesGoAtTheNextWrite)
{
    TempDir dir;
    // The child exits at once and is reaped by waitpid, so its process id is held by no process.
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    waitpid(ended, nullptr, 0);
    const testsupport::WriterProcesses writers;
    struct Case {
        const char* why;
        std::string name;
        bool stays;
        std::chrono::seconds age{0};  // of the file
    };
    const auto temporary = [](pid_t pid, const char* token) { return ".tvtmp-" + std::to_string(pid) + "-" + token; };
    // The third case's ten-second age makes the file older than the process now holding its id.
    // getppid() names the live process that started this test. The last two names are not
    // temporary-file names, so they stay.
    const Case cases[] = {
        {"writer ended", temporary(ended, "0123abcd"), false},
        {"writer killed, never collected by its parent", temporary(writers.zombie, "1123abcd"), false},
        {"writer's id taken by a process started later", temporary(writers.running, "2123abcd"), false,
         std::chrono::seconds(10)},
        {"writer still running", temporary(getppid(), "89abcdef"), true},
        {"not a temporary file's name", "keep.tvtmp", true},
        {"no process id", ".tvtmp-x-0123abcd", true},
    };
    for (const Case& c : cases) {
        writeFile(dir / c.name, "left");
        // Back-dates each file by its age; most of the cases are written just now.
        fs::last_write_time(dir / c.name, fs::file_time_type::clock::now() - c.age);
    }

    // The longest name a file system takes can still be written whole.
    const std::string longest(255, 'n');
    // The temporary file for this target must still fit the 255-character name limit. The stale
    // files are swept during this write.
    platform::writeBytes(dir.folder() + longest, "whole");
    EXPECT_EQ(readFile(dir / longest), "whole");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(fs::exists(dir / c.name), c.stays);
    }
}

TEST(Files, aLinkOutOfTheLevelIsRefusedALinkWithinItIsNot)
{
    TempDir dir;
    writeFile(dir / "secret", "key");
    writeFile(dir / "level/own.con", "own");
    fs::create_symlink(dir / "secret", dir / "level/out.con");
    fs::create_symlink("own.con", dir / "level/in.con");
    // A folder link from inside the level back up to the temporary folder.
    fs::create_directory_symlink(dir.path(), dir / "level/up");
    const std::string level = dir.folder() + "level\\";
    EXPECT_EQ(errorOf([&] { platform::checkStaysBelow(level + "OUT.con", level); }),
              "The file \"" + level + "OUT.con\" is a link that leads outside the level folder \"" + level
                  + "\"; it is not read.");
    // Reaching a file through that link is refused too; only the failure is pinned, not its
    // wording.
    EXPECT_NE(errorOf([&] { platform::checkStaysBelow(level + "up\\secret", level); }), "no error");
    EXPECT_EQ(errorOf([&] { platform::checkStaysBelow(level + "in.con", level); }), "no error");
    EXPECT_EQ(errorOf([&] { platform::checkStaysBelow(level + "missing.con", level); }), "no error");
}
