/*
 * Tests the batch-file helpers. checkBatchValue and batchArgument vet and quote single values
 * before they go into a line. startBatchFile and startExistingBatchFile write a batch file into a
 * folder and start it, or start one written earlier. Each started batch is waited on with
 * waitUntilEnded and judged by started(), running(), exitStatus() and the files it leaves.
 */
#include "lines/StepError.h"
#include "platform/BatchFile.h"

#include "TestSupport.h"
#include "ToolSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace tarvelon;
using testsupport::errorOf;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

TEST(BatchValues, specialCharactersAreRefusedWithTheValueAndTheReason)
{
    // Each refused value comes with a word its message must contain; quotes and line breaks are
    // named in words rather than shown.
    const std::pair<const char*, const char*> refused[] = {
        {"Berlin&Co.rfa", "&"},
        {"a|b", "|"},
        {"a<b", "<"},
        {"a>b", ">"},
        {"a^b", "^"},
        {"100%.rfa", "%"},
        {"say \"hi\"", "double quote"},
        {"two\r\nlines", "line break"},
        {"x\ny", "line break"},
    };
    for (const auto& [value, why] : refused) {
        SCOPED_TRACE(value);
        const std::string message = errorOf([&] { platform::checkBatchValue(value); });
        // rfind at position 0 checks that the message starts with the quoted value and the fixed
        // wording.
        EXPECT_EQ(message.rfind("Cannot use \"" + std::string(value) + "\" in a batch file: ", 0), 0u) << message;
        EXPECT_NE(message.find(why), std::string::npos) << message;
        // batchArgument refuses the same values by throwing StepError.
        EXPECT_THROW(platform::batchArgument(value), StepError);
    }
    // Spaces, backslashes, parentheses, a byte above 127 and the empty string all pass; errorOf
    // gives "no error" when nothing is thrown.
    for (const char* fine : {"Berlin.rfa", "C:\\Games\\My Maps\\Berlin (v2).rfa", "bf1942/levels/caf\xE9", ""})
        EXPECT_EQ(errorOf([&] { platform::checkBatchValue(fine); }), "no error") << fine;
}

TEST(BatchValues, onlyArgumentsWithBlanksAreQuoted)
{
    // Quotes are added only for a space or tab; backslashes stay as they are.
    EXPECT_EQ(platform::batchArgument("Berlin.rfa"), "Berlin.rfa");
    EXPECT_EQ(platform::batchArgument("bf1942\\levels\\Berlin_001"), "bf1942\\levels\\Berlin_001");
    EXPECT_EQ(platform::batchArgument("El Alamein.rfa"), "\"El Alamein.rfa\"");
    EXPECT_EQ(platform::batchArgument("tab\there"), "\"tab\there\"");
}

TEST(BatchFile, isWrittenWithCrLfBetweenLinesAndReplacesAnEarlierOne)
{
    testsupport::BuiltTools tools;
    TempDir dir;
    const lines::LineList lines{"del \"gone.txt\"", "rfaunpack.exe Berlin.rfa "};
    // The last argument decides whether the final line also ends in CR LF: true here, false for
    // the second write.
    auto first = platform::startBatchFile(dir.folder(), "unpack.bat", lines, true);
    EXPECT_EQ(readFile(dir / "unpack.bat"), "del \"gone.txt\"\r\nrfaunpack.exe Berlin.rfa \r\n");
    EXPECT_TRUE(testsupport::waitUntilEnded(first));

    // The second write replaces the first file's content rather than adding to it.
    auto second = platform::startBatchFile(dir.folder(), "unpack.bat", lines, false);
    EXPECT_EQ(readFile(dir / "unpack.bat"), "del \"gone.txt\"\r\nrfaunpack.exe Berlin.rfa ");
    EXPECT_TRUE(testsupport::waitUntilEnded(second));
}

TEST(BatchFile, runsInItsFolderAndReportsItsEnd)
{
    testsupport::BuiltTools tools;
    TempDir dir;
    writeFile(dir / "work/a.txt", "a");
    // The folder string ends in a slash and the batch runs with it as its working folder, so the
    // relative names in the copy line resolve there.
    auto batch = platform::startBatchFile(dir.folder() + "work/", "copy.bat", {"copy \"a.txt\" \"b.txt\""}, true);
    EXPECT_TRUE(batch.started());
    ASSERT_TRUE(testsupport::waitUntilEnded(batch));
    EXPECT_EQ(batch.exitStatus(), 0);
    EXPECT_EQ(readFile(dir / "work/b.txt"), "a");

    // Started again without saving, as the final packing does.
    fs::remove(dir / "work/b.txt");
    // Reruns the copy.bat written above without writing it again; b.txt was removed, so its return
    // shows that the rerun copied.
    auto again = platform::startExistingBatchFile(dir.folder() + "work/", "copy.bat");
    ASSERT_TRUE(testsupport::waitUntilEnded(again));
    EXPECT_EQ(readFile(dir / "work/b.txt"), "a");
}

TEST(BatchFile, failuresToWriteOrToStartAreTellable)
{
    testsupport::BuiltTools tools;
    TempDir dir;
    const std::string missing = dir.folder() + "missing/";
    // A folder that does not exist is not created: the write fails with the full path in the
    // message.
    EXPECT_EQ(errorOf([&] { platform::startBatchFile(missing, "pack.bat", {"copy \"a\" \"b\""}, false); }),
              "Cannot create file \"" + missing + "pack.bat\".");

    // A batch file that was never written gives an object that did not start, is not running and
    // whose exitStatus() tests false.
    auto notThere = platform::startExistingBatchFile(dir.folder(), "never-written.bat");
    EXPECT_FALSE(notThere.started());
    EXPECT_FALSE(notThere.running());
    EXPECT_FALSE(notThere.exitStatus());

    // With the runner pointed at a path that does not exist, the file is still written but the
    // batch does not start.
    platform::setBatchRunner(dir.folder() + "no-such-runner");
    auto noRunner = platform::startBatchFile(dir.folder(), "x.bat", {"del \"x\""}, true);
    EXPECT_TRUE(fs::exists(dir / "x.bat"));
    EXPECT_FALSE(noRunner.started());
    EXPECT_FALSE(noRunner.running());
}
