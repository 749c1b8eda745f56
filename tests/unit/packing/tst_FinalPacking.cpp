/*
 * Tests FinalPacking, which reruns pack.bat and then puts the new archive at the user's chosen
 * place. It refuses in its constructor when there is no archive path, no pack.bat or no runner,
 * and it does not treat archives from before the run as a result. It copies only after the tool
 * has ended and fails when the copy cannot be written. A last test checks that both packings
 * replace the user's archive durably. Each StubRunner body is a shell command that writes archives
 * the way the batch would, and the wait is polled through TimedWait or waitToEnd.
 */
#include "packing/FinalPacking.h"
#include "packing/FirstPacking.h"

#include "PackingTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace tarvelon;
using packing::WaitStatus;
using testsupport::contains;
using testsupport::errorOf;
using testsupport::readFile;
using testsupport::StubRunner;
using testsupport::SyncLog;
using testsupport::writeFile;

namespace {

// After a first packing: pack.bat and the old archive in the program folder and at
// the chosen place, both written an hour ago.
struct FinalPackingTest : testsupport::ProgramFolderTest {
    // The archive path has no extension, and the step adds ".rfa". Both old archives are dated an
    // hour back so they can be told apart from files written during the test.
    FinalPackingTest()
    {
        p.addonArchivePath = dir.folder() + "out/Berlin_001";
        writeFile(dir / "pack.bat", "written by the first packing");
        for (const char* archive : {"Berlin_001.rfa", "out/Berlin_001.rfa"}) {
            writeFile(dir / archive, "old");
            fs::last_write_time(dir / archive, fs::file_time_type::clock::now() - std::chrono::hours(1));
        }
    }
};

}  // namespace

TEST_F(FinalPackingTest, refusedAtOnceWithoutAnArchivePathOrPackBat)
{
    // The body would create "started". The 300 ms sleep then shows that neither refusal below
    // started the batch.
    StubRunner runner(dir, "touch started");
    const std::string archivePath = p.addonArchivePath;
    p.addonArchivePath.clear();
    EXPECT_TRUE(contains(errorOf([&] { packing::FinalPacking{p}; }), "No addon archive is known yet."));

    p.addonArchivePath = archivePath;
    fs::remove(dir / "pack.bat");
    EXPECT_EQ(errorOf([&] { packing::FinalPacking{p}; }),
              "Cannot open file \"" + dir.folder() + "pack.bat\". The first packing writes it.");

    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(dir / "started"));

    writeFile(dir / "pack.bat", "x");
    // A runner path that does not exist makes starting fail after both earlier checks have passed.
    platform::setBatchRunner((dir / "no-such-runner").string());
    EXPECT_EQ(errorOf([&] { packing::FinalPacking{p}; }),
              "Cannot start the batch file \"" + dir.folder() + "pack.bat\".");
}

TEST_F(FinalPackingTest, theOldArchivesDoNotCountAsDone)
{
    StubRunner runner(dir, "sleep 0.3");
    packing::FinalPacking packing(p);
    // A single check while the batch sleeps: both archives already exist, yet the state is
    // Waiting.
    EXPECT_EQ(packing::TimedWait(packing, {}).check().state, WaitStatus::State::Waiting)
        << "both old archives exist, yet the batch runs";
    const auto end = testsupport::waitToEnd(packing);
    EXPECT_EQ(end.state, WaitStatus::State::Failed);
    EXPECT_TRUE(contains(end.message, "ended without producing a new archive \"" + dir.folder() + "Berlin_001.rfa\""))
        << end.message;
    // After a failed run the user's archive still holds its old bytes.
    EXPECT_EQ(readFile(dir / "out/Berlin_001.rfa"), "old");
}

TEST_F(FinalPackingTest, copiesOnlyOnceTheToolHasEndedAndIsDoneWhenTheDestinationHoldsTheNewArchive)
{
    // A tool that writes its archive slowly, and a batch without its copy line.
    StubRunner runner(dir, "printf ne > Berlin_001.rfa; sleep 0.4; printf w >> Berlin_001.rfa");
    packing::FinalPacking packing(p);
    EXPECT_EQ(packing::TimedWait(packing, {}).check().state, WaitStatus::State::Waiting);
    EXPECT_EQ(readFile(dir / "out/Berlin_001.rfa"), "old") << "copied while the tool was writing";

    EXPECT_EQ(testsupport::waitToEnd(packing).state, WaitStatus::State::Done);
    EXPECT_EQ(readFile(dir / "out/Berlin_001.rfa"), "new");
}

TEST_F(FinalPackingTest, aDestinationThatCannotBeWrittenIsNotDone)
{
    // The "gone" folder does not exist, so the step's copy fails and the wait ends Failed with the
    // copy message.
    p.addonArchivePath = dir.folder() + "gone/Berlin_001";
    StubRunner runner(dir, "printf new > Berlin_001.rfa");
    packing::FinalPacking packing(p);
    const auto end = testsupport::waitToEnd(packing);
    EXPECT_EQ(end.state, WaitStatus::State::Failed);
    EXPECT_EQ(end.message,
              "The new archive \"" + dir.folder() + "Berlin_001.rfa\" could not be copied to \"" + dir.folder()
                  + "gone/Berlin_001.rfa\".");
}

// The user's archive is replaced durably by both packings: the new file reaches the
// disk before it is renamed over the old one, and the rename before the step is done,
// whatever the batch's own copy line did (the command interpreter's forces nothing).
TEST_F(FinalPackingTest, bothPackingsReplaceTheUsersArchiveDurably)
{
    // copiedByBatch is what the target holds when the new temporary file is synced. The first
    // packing's batch has already copied "batch" there, while the final batch leaves "old". The
    // folder sync comes after the rename, when the target reads "new".
    struct Case {
        const char* why;
        std::string batch;
        std::function<WaitStatus()> pack;
        std::string copiedByBatch;
    };
    const Case cases[] = {
        {"first packing", "printf new > Berlin_001.rfa; printf batch > out/Berlin_001.rfa",
         [this] {
             p.mapName = "Berlin";
             packing::FirstPacking packing(p, dir.folder() + "out/Berlin_001");
             return testsupport::waitToEnd(packing);
         },
         "batch"},
        {"final packing, batch without its copy line", "printf new > Berlin_001.rfa",
         [this] {
             packing::FinalPacking packing(p);
             return testsupport::waitToEnd(packing);
         },
         "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The target is reset and backdated in each case so the second case does not see the first
        // one's result.
        writeFile(dir / "out/Berlin_001.rfa", "old");
        fs::last_write_time(dir / "out/Berlin_001.rfa", fs::file_time_type::clock::now() - std::chrono::hours(1));
        StubRunner runner(dir, c.batch);
        SyncLog syncs(dir / "out/Berlin_001.rfa");
        EXPECT_EQ(c.pack().state, WaitStatus::State::Done);
        EXPECT_EQ(syncs.events, (std::vector<std::string>{"file .tvtmp- (new) / target: " + c.copiedByBatch,
                                                          "folder out / target: new"}));
    }
}
