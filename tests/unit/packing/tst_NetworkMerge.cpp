#include "packing/NetworkMerge.h"

#include "generate/WiringScripts.h"

#include "PackingTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;
using namespace tarvelon;
using packing::AddonHandling;
using testsupport::contains;
using testsupport::errorOf;
using testsupport::readFile;
using testsupport::slashed;
using testsupport::StubRunner;
using testsupport::writeFile;

namespace {

struct NetworkMergeTest : testsupport::ProgramFolderTest {
    std::string mapArchive;
    std::string addonArchive;
    fs::path level;

    NetworkMergeTest()
    {
        mapArchive = dir.folder() + "maps/Berlin.rfa";
        addonArchive = dir.folder() + "addons/Berlin_001.rfa";
        writeFile(mapArchive, "map");
        writeFile(addonArchive, "addon");
        level = dir / "Network/bf1942/levels/Berlin";
    }

    void chooseBoth()
    {
        packing::chooseMergeMapArchive(p, mapArchive);
        packing::chooseMergeAddonArchive(p, addonArchive);
    }
};

}  // namespace

TEST_F(NetworkMergeTest, choosingAnArchiveSetsItsPathAndNameOnly)
{
    chooseBoth();
    EXPECT_EQ(p.mergeMapArchive, mapArchive);
    EXPECT_EQ(p.mergeMapName, "Berlin");
    EXPECT_EQ(p.mergeAddonArchive, addonArchive);
    EXPECT_EQ(p.mergeAddonName, "Berlin_001");
    EXPECT_EQ(packing::mergeLevelFolder(p), dir.folder() + "Network\\bf1942\\levels\\Berlin\\");

    packing::chooseMergeMapArchive(p, "D:\\Maps\\Stalingrad.RFA");
    EXPECT_EQ(p.mergeMapName, "Stalingrad");
    EXPECT_EQ(p.mergeAddonName, "Berlin_001");

    EXPECT_TRUE(contains(errorOf([&] { packing::chooseMergeAddonArchive(p, "D:\\100%.rfa"); }), "Cannot use"));
    EXPECT_EQ(p.mergeAddonArchive, addonArchive);
}

TEST_F(NetworkMergeTest, unpackWritesSixLinesAndStartsThem)
{
    EXPECT_EQ(errorOf([&] { packing::unpackForMerge(p); }), "Choose the map archive first.");
    packing::chooseMergeMapArchive(p, mapArchive);
    EXPECT_EQ(errorOf([&] { packing::unpackForMerge(p); }), "Choose the addon archive first.");
    packing::chooseMergeAddonArchive(p, addonArchive);

    StubRunner runner(dir, "touch started");
    auto batch = packing::unpackForMerge(p);
    const std::string net = dir.folder() + "Network\\";
    EXPECT_EQ(readFile(dir / "Network/unpack.bat"),
              "copy \"" + mapArchive + "\" \"" + net
                  + "Berlin.rfa\"\r\n"
                    "rfaunpack.exe Berlin.rfa\r\n"
                    "del \""
                  + net
                  + "Berlin.rfa\"\r\n"
                    "copy \""
                  + addonArchive + "\" \"" + net
                  + "Berlin_001.rfa\"\r\n"
                    "rfaunpack.exe Berlin_001.rfa\r\n"
                    "del \""
                  + net + "Berlin_001.rfa\"\r\n");
    ASSERT_TRUE(testsupport::waitUntilEnded(batch));
    EXPECT_TRUE(fs::exists(dir / "Network/started")) << "started in the Network folder";

    fs::remove_all(dir / "Network");
    EXPECT_EQ(errorOf([&] { packing::unpackForMerge(p); }), "Cannot create file \"" + slashed(net) + "unpack.bat\".");
}

TEST_F(NetworkMergeTest, connectingWhileTheUnpackRunsIsRefused)
{
    chooseBoth();
    StubRunner runner(dir, "sleep 0.5");
    auto unpack = packing::unpackForMerge(p);
    EXPECT_TRUE(contains(errorOf([&] { packing::checkUnpackEnded(unpack); }), "is still running"));
    ASSERT_TRUE(testsupport::waitUntilEnded(unpack));
    EXPECT_EQ(errorOf([&] { packing::checkUnpackEnded(unpack); }), "no error");
}

TEST_F(NetworkMergeTest, addonHandlingTouchesTheArchiveOnlyWhenItIsSafe)
{
    struct Case {
        const char* why;
        bool fix;
        AddonHandling handling;
        bool unpacked;       // the merged level folder exists (with GameTypes)
        const char* backup;  // below dir; "=" the addon archive itself
        const char* error;   // part of the message, or nullptr
        bool addonStays;
        const char* backupHolds;  // nullptr: no backup file
    };
    const Case cases[] = {
        {"let it be, nothing unpacked", false, AddonHandling::LetItBe, false, "", nullptr, true, nullptr},
        {"delete", false, AddonHandling::Delete, true, "", nullptr, false, nullptr},
        {"delete before unpacking", false, AddonHandling::Delete, false, "", "unpacked map and addon are missing", true,
         nullptr},
        {"backup", false, AddonHandling::Backup, true, "safe/Berlin_001.rfa", nullptr, false, "addon"},
        {"backup without a path", false, AddonHandling::Backup, true, "", "No place for the backup", true, nullptr},
        {"backup onto the archive itself", false, AddonHandling::Backup, true, "=", "would be the addon archive itself",
         true, nullptr},
        {"backup that cannot be written", false, AddonHandling::Backup, true, "missing/Berlin_001.rfa",
         "Cannot copy the addon archive", true, nullptr},
        {"backup before unpacking", false, AddonHandling::Backup, false, "safe/Berlin_001.rfa",
         "unpacked map and addon are missing", true, nullptr},
        {"fix before unpacking", true, AddonHandling::Delete, false, "", "Cannot create file", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        writeFile(addonArchive, "addon");
        fs::remove_all(dir / "safe");
        fs::remove_all(dir / "Network");
        fs::create_directories(dir / "Network/bf1942/levels");
        fs::create_directories(dir / "safe");
        if (c.unpacked)
            fs::create_directories(level / "GameTypes");
        chooseBoth();
        p.addonBackupPath = std::string(c.backup) == "=" ? addonArchive : *c.backup ? dir.folder() + c.backup : "";
        StubRunner runner(dir, "true");
        std::optional<platform::BatchProcess> batch;
        const std::string message = errorOf([&] { batch = packing::connectMapAndAddon(p, {c.fix, c.handling}); });
        if (c.error) {
            EXPECT_TRUE(contains(message, c.error)) << message;
            EXPECT_FALSE(fs::exists(dir / "Network/pack.bat")) << "packed after a failure";
        } else {
            EXPECT_EQ(message, "no error");
            EXPECT_TRUE(fs::exists(dir / "Network/pack.bat"));
        }
        EXPECT_EQ(fs::exists(addonArchive), c.addonStays);
        if (c.backupHolds) {
            EXPECT_EQ(readFile(p.addonBackupPath), c.backupHolds);
        }
        if (batch)
            testsupport::waitUntilEnded(*batch);
    }
}

TEST_F(NetworkMergeTest, connectWritesTheFixFilesAndThePackLines)
{
    chooseBoth();
    writeFile(level / "Coop.con", "unpacked");
    writeFile(level / "GameTypes/Coop.con", "unpacked");
    StubRunner runner(dir, "true");
    auto batch = packing::connectMapAndAddon(p, {true, AddonHandling::LetItBe});

    // Into the folder the unpacking made, whatever its letter case.
    EXPECT_EQ(readFile(level / "Coop.con"), generate::coopScript(false).toBytes());
    EXPECT_EQ(readFile(level / "GameTypes/Coop.con"), generate::coopScript(true).toBytes());
    EXPECT_EQ(fs::file_size(level / "Coop.con"), 480u);
    EXPECT_EQ(fs::file_size(level / "GameTypes/Coop.con"), 493u);
    EXPECT_FALSE(fs::exists(level / "Gametypes"));

    const std::string net = dir.folder() + "Network\\";
    EXPECT_EQ(readFile(dir / "Network/pack.bat"),
              "rfaPack.exe bf1942\\levels\\Berlin bf1942/levels/Berlin \"Berlin.rfa\"\r\n"
              "copy \""
                  + net + "Berlin.rfa\" \"" + mapArchive
                  + "\"\r\n"
                    "del \""
                  + net + "Berlin.rfa\"\r\n");
    ASSERT_TRUE(testsupport::waitUntilEnded(batch));

    // Only "Gametypes" missing: the first file is written, the second fails.
    fs::remove_all(level / "GameTypes");
    fs::remove(level / "Coop.con");
    fs::remove(dir / "Network/pack.bat");
    EXPECT_EQ(errorOf([&] {
                  packing::connectMapAndAddon(p, {true, AddonHandling::Delete});
              }),
              "Cannot create file \"" + slashed(packing::mergeLevelFolder(p)) + "Gametypes/Coop.con\".");
    EXPECT_TRUE(fs::exists(level / "Coop.con"));
    EXPECT_TRUE(fs::exists(addonArchive));
    EXPECT_FALSE(fs::exists(dir / "Network/pack.bat"));
}
