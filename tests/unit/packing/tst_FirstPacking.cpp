/*
 * Tests FirstPacking from start to end. Its constructor writes pack.bat, records the chosen
 * archive path and starts the batch, reporting progress 20, 50 and 66. The later wait reports from
 * 78 up to 100 as first the packed archive and then the copied archive appear. The tests also
 * cover batches that end without new archives, archives left by an earlier run, refusals that
 * start nothing, and the four-line pathmap state file. A batch's exit status counts as well as the
 * files it leaves.
 */
#include "packing/FirstPacking.h"

#include "platform/Files.h"

#include "PackingTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace tarvelon;
using packing::WaitStatus;
using testsupport::contains;
using testsupport::errorOf;
using testsupport::readFile;
using testsupport::slashed;
using testsupport::StubRunner;
using testsupport::writeFile;

namespace {

struct FirstPackingTest : testsupport::ProgramFolderTest {
    std::string chosen;
    std::vector<int> progress;

    // The addon folder lies under the program folder as bf1942\levels\Berlin_001\. chosen is a
    // dialog result without an extension.
    FirstPackingTest()
    {
        fs::create_directories(dir / "out");
        p.mapName = "Berlin";
        p.addonFolder = p.programFolder + "bf1942\\levels\\Berlin_001\\";
        p.gamePath = "C:\\Games\\BF1942\\";
        chosen = dir.folder() + "out/Berlin_001";
    }

    // Each progress value the step reports is appended, so tests can compare the whole sequence.
    std::function<void(int)> recorder()
    {
        return [this](int value) { progress.push_back(value); };
    }
};

}  // namespace

TEST_F(FirstPackingTest, writesPackBatStartsItAndWaitsForBothArchives)
{
    // The copy appears whole: the wait ends as soon as the file is there.
    StubRunner runner(dir,
                      "sleep 0.3; printf packed > Berlin_001.rfa; sleep 0.3; cp Berlin_001.rfa out/copying; "
                      "mv out/copying out/Berlin_001.rfa");
    packing::FirstPacking packing(p, chosen, recorder());
    // The constructor alone has reported these three values and stored the chosen path before the
    // wait begins.
    EXPECT_EQ(progress, (std::vector<int>{20, 50, 66}));
    EXPECT_EQ(p.addonArchivePath, chosen);
    // Two blanks after "_001", CR LF between the lines, none after the second.
    EXPECT_EQ(readFile(dir / "pack.bat"),
              "rfaPack.exe bf1942\\levels\\Berlin_001  bf1942/levels/Berlin \"Berlin_001.rfa\"\r\n"
              "copy \""
                  + dir.folder() + "Berlin_001.rfa\" \"" + chosen + ".rfa\"");
    EXPECT_EQ(packing.packedArchive(), dir.folder() + "Berlin_001.rfa");
    EXPECT_EQ(packing.copiedArchive(), chosen + ".rfa");

    progress.clear();
    // The progress record is cleared before the wait so that it shows only what the wait itself
    // reports.
    const auto end = packing::waitBlocking(packing, {}, recorder());
    EXPECT_EQ(end.state, WaitStatus::State::Done);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 78) << "the archive in the program folder came first";
    EXPECT_EQ(progress.back(), 100);
    EXPECT_EQ(readFile(dir / "out/Berlin_001.rfa"), "packed");
}

TEST_F(FirstPackingTest, aBatchThatEndsWithoutTheArchivesEndsTheWaitWithAMessage)
{
    struct Case {
        const char* why;
        const char* runner;  // empty: a runner that cannot be started
        const char* message;
    };
    // {dir} and {chosen} are replaced below. An empty runner body stands for a runner that cannot
    // be started.
    const Case cases[] = {
        {"tool missing", "exit 1", "\"{dir}pack.bat\" ended with a failure"},
        {"nothing written", "true", "ended without producing a new archive \"{dir}Berlin_001.rfa\"."},
        {"copy failed", "printf packed > Berlin_001.rfa", "ended without producing a new archive \"{chosen}.rfa\"."},
        // Both archives written, then the batch killed: no success.
        {"killed", "printf packed > Berlin_001.rfa; cp Berlin_001.rfa out/Berlin_001.rfa; kill -9 $$",
         "\"{dir}pack.bat\" ended with a failure"},
        {"runner missing", "", "Cannot start the batch file \"{dir}pack.bat\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // This removes the packed archive that an earlier case left, so "nothing written" really
        // finds none.
        fs::remove(dir / "Berlin_001.rfa");
        std::optional<StubRunner> runner;
        if (*c.runner)
            runner.emplace(dir, c.runner);
        else
            platform::setBatchRunner((dir / "no-such-runner").string());
        packing::FirstPacking packing(p, chosen);
        const auto end = testsupport::waitToEnd(packing);
        // This restores the default runner after the "runner missing" case.
        platform::setBatchRunner({});
        std::string expected = c.message;
        // Only the first placeholder is replaced, which suffices because each message holds at
        // most one of each.
        if (const auto at = expected.find("{dir}"); at != std::string::npos)
            expected.replace(at, 5, dir.folder());
        if (const auto at = expected.find("{chosen}"); at != std::string::npos)
            expected.replace(at, 8, chosen);
        EXPECT_EQ(end.state, WaitStatus::State::Failed);
        EXPECT_TRUE(contains(end.message, expected)) << end.message;
    }
}

TEST_F(FirstPackingTest, archivesOfAnEarlierRunNeverEndTheWait)
{
    // The packer fails (or its batch ends without writing): the archives of an earlier
    // run in both places are no result of this one.
    for (const char* body : {"exit 1", "true", "sleep 0.3"}) {
        SCOPED_TRACE(body);
        writeFile(dir / "Berlin_001.rfa", "old");
        writeFile(dir / "out/Berlin_001.rfa", "old");
        StubRunner runner(dir, body);
        packing::FirstPacking packing(p, chosen);
        const auto end = testsupport::waitToEnd(packing);
        EXPECT_EQ(end.state, WaitStatus::State::Failed);
        EXPECT_TRUE(contains(end.message, std::string(body) == "exit 1" ? "ended with a failure" : "a new archive"))
            << end.message;
    }
}

TEST_F(FirstPackingTest, refusalsAndAFailedWriteStartNothing)
{
    StubRunner runner(dir, "touch started");

    // A special character: refused before anything changes.
    EXPECT_TRUE(contains(errorOf([&] {
                             packing::FirstPacking{p, dir.folder() + "out/R&D", recorder()};
                         }),
                         "Cannot use \""));
    EXPECT_TRUE(p.addonArchivePath.empty());
    EXPECT_TRUE(progress.empty());
    EXPECT_FALSE(fs::exists(dir / "pack.bat"));

    // pack.bat cannot be written: the bar stays at 20 and nothing runs.
    platform::testing::setWritesFail(true);
    const std::string message = errorOf([&] { packing::FirstPacking{p, chosen, recorder()}; });
    platform::testing::setWritesFail(false);
    EXPECT_EQ(message, "Cannot create file \"" + dir.folder() + "pack.bat\".");
    EXPECT_EQ(progress, (std::vector<int>{20}));
    EXPECT_EQ(p.addonArchivePath, chosen);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(dir / "started"));
}

TEST_F(FirstPackingTest, pathmapStateFileHoldsFourLines)
{
    // Lines, each ending in CR LF: addon folder, game folder, archive path without extension,
    // level name.
    p.addonArchivePath = "D:\\Addons\\Berlin_001";
    packing::writePathmapState(p);
    EXPECT_EQ(readFile(dir / "temp/pathf.tvl"),
              p.addonFolder + "\r\nC:\\Games\\BF1942\\\r\nD:\\Addons\\Berlin_001\r\nBerlin\r\n");

    // Without temp/ the write fails, and no folder is created for it.
    fs::remove_all(dir / "temp");
    EXPECT_EQ(errorOf([&] { packing::writePathmapState(p); }),
              "Cannot create file \"" + dir.folder() + "temp/pathf.tvl\".");
}
