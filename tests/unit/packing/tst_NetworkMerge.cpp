/*
 * Tests the network merge: choosing the map and addon archives, building and running unpack.bat,
 * checking that the unpack ended, and the connect step (MergePacking). Connect must refuse before
 * it touches either archive, and when it goes ahead it writes the Coop fix files and a pack.bat
 * for the level alone. The fixture packs real archives under bf1942/levels/Berlin, so unpacking
 * both into Network yields one level folder in which the addon's files lie over the map's. The
 * calls follow this order: choose both archives, unpack, check that the unpack ended, connect,
 * then wait.
 */
#include "packing/NetworkMerge.h"

#include "generate/WiringScripts.h"
#include "rfa/ArchiveWriter.h"
#include "rfa/Extract.h"

#include "PackingTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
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

// A map archive and its addon archive, packed under the map's level path as the first
// packing packs an addon.
struct NetworkMergeTest : testsupport::ProgramFolderTest {
    std::string mapArchive;
    std::string addonArchive;
    fs::path level;

    NetworkMergeTest()
    {
        mapArchive = dir.folder() + "maps/Berlin.rfa";
        // The addon carries its own ai.con, which must end up over the map's, plus one pathmap.
        addonArchive = dir.folder() + "addons/Berlin_001.rfa";
        pack("map", {{"init.con", "map init"}, {"GameTypes/Conquest.con", "map conquest"}, {"ai.con", "map ai"}},
             mapArchive);
        pack("addon", {{"ai.con", "addon ai"}, {"Pathfinding/Tank.raw", "pathmap"}}, addonArchive);
        level = dir / "Network/bf1942/levels/Berlin";
    }

    // Writes the files into src/<source> and packs that folder under the level path into the
    // archive, creating the archive's folder first.
    void pack(const std::string& source, const std::map<std::string, std::string>& files, const std::string& archive)
    {
        for (const auto& [name, bytes] : files)
            writeFile(dir / "src" / source / name, bytes);
        fs::create_directories(fs::path(archive).parent_path());
        rfa::packFolder(dir / "src" / source, "bf1942/levels/Berlin", archive);
    }

    void chooseBoth()
    {
        packing::chooseMergeMapArchive(p, mapArchive);
        packing::chooseMergeAddonArchive(p, addonArchive);
    }

    // What "Unpack" leaves when it ends well.
    void unpackBoth()
    {
        // The map is extracted first so that the addon's ai.con overwrites the map's, which is the
        // layout the connect checks expect.
        for (const std::string& archive : {mapArchive, addonArchive})
            rfa::extractArchive(archive, dir / "Network");
    }

    // A byte snapshot of both archives, compared afterwards to show they were left untouched.
    std::map<std::string, std::string> archives() const
    {
        return {{"map", readFile(mapArchive)}, {"addon", readFile(addonArchive)}};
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

    // The name drops the extension whatever its letter case. Choosing the map again leaves the
    // addon's name as it was.
    packing::chooseMergeMapArchive(p, "D:\\Maps\\Stalingrad.RFA");
    EXPECT_EQ(p.mergeMapName, "Stalingrad");
    EXPECT_EQ(p.mergeAddonName, "Berlin_001");

    // A refused choice keeps the earlier path.
    EXPECT_TRUE(contains(errorOf([&] { packing::chooseMergeAddonArchive(p, "D:\\100%.rfa"); }), "Cannot use"));
    EXPECT_EQ(p.mergeAddonArchive, addonArchive);
}

TEST_F(NetworkMergeTest, unpackWritesSixLinesAndStartsThem)
{
    // The map is asked for before the addon.
    EXPECT_EQ(errorOf([&] { packing::unpackForMerge(p); }), "Choose the map archive first.");
    packing::chooseMergeMapArchive(p, mapArchive);
    EXPECT_EQ(errorOf([&] { packing::unpackForMerge(p); }), "Choose the addon archive first.");
    packing::chooseMergeAddonArchive(p, addonArchive);

    StubRunner runner(dir, "touch started");
    auto batch = packing::unpackForMerge(p);
    const std::string net = dir.folder() + "Network\\";
    // Unlike pack.bat, every line here ends in CR LF, the last one included.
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

    // unpackForMerge does not create the Network folder, so writing unpack.bat fails once it is
    // gone.
    fs::remove_all(dir / "Network");
    EXPECT_EQ(errorOf([&] { packing::unpackForMerge(p); }), "Cannot create file \"" + slashed(net) + "unpack.bat\".");
}

TEST_F(NetworkMergeTest, unpackFailuresAndARunningUnpackStopTheConnect)
{
    chooseBoth();
    {
        StubRunner runner(dir, "sleep 0.5");
        auto unpack = packing::unpackForMerge(p);
        // While the batch is running the check throws. Once it has ended, "no error" means nothing
        // was thrown.
        EXPECT_TRUE(contains(errorOf([&] { packing::checkUnpackEnded(unpack); }), "is still running"));
        ASSERT_TRUE(testsupport::waitUntilEnded(unpack));
        EXPECT_EQ(errorOf([&] { packing::checkUnpackEnded(unpack); }), "no error");
    }
    // A line that failed (the runner exits 1), or a runner killed on the way.
    for (const char* body : {"exit 1", "kill -9 $$"}) {
        StubRunner runner(dir, body);
        auto unpack = packing::unpackForMerge(p);
        ASSERT_TRUE(testsupport::waitUntilEnded(unpack));
        EXPECT_TRUE(contains(errorOf([&] { packing::checkUnpackEnded(unpack); }), "ended with a failure")) << body;
    }
}

TEST_F(NetworkMergeTest, unpackStartsFromAnEmptyLevelFolder)
{
    chooseBoth();
    // The runner body does nothing, so the level folder being gone afterwards shows that the step
    // itself cleared it before unpacking.
    writeFile(level / "planted.con", "from an earlier merge");
    StubRunner runner(dir, "true");
    auto unpack = packing::unpackForMerge(p);
    ASSERT_TRUE(testsupport::waitUntilEnded(unpack));
    EXPECT_FALSE(fs::exists(level));
}

TEST_F(NetworkMergeTest, connectRefusesBeforeTouchingEitherArchive)
{
    struct Case {
        const char* why;
        std::function<void()> prepare;
        AddonHandling handling;
        const char* error;
    };
    // After each refusal there must be no pack.bat, no Coop.con, and both archives unchanged. A
    // symbolic link in place of init.con counts as a missing file.
    const Case cases[] = {
        {"not unpacked", [] {}, AddonHandling::Delete, "The unpacked map and addon are missing"},
        {"a map file missing", [&] { fs::remove(level / "init.con"); }, AddonHandling::Delete, "lacks \"init.con\""},
        {"the addon's file not over the map's", [&] { writeFile(level / "ai.con", "map ai"); }, AddonHandling::Delete,
         "lacks \"ai.con\""},
        {"a link in place of a file",
         [&] {
             fs::remove(level / "init.con");
             fs::create_symlink(dir / "src/map/init.con", level / "init.con");
         },
         AddonHandling::Delete, "lacks \"init.con\""},
        {"the same file twice", [&] { packing::chooseMergeAddonArchive(p, mapArchive); }, AddonHandling::Delete,
         "are one file"},
        {"backup without a path", [&] { p.addonBackupPath.clear(); }, AddonHandling::Backup, "No place for the backup"},
        {"backup onto the addon archive", [&] { p.addonBackupPath = addonArchive; }, AddonHandling::Backup,
         "would be the addon archive itself"},
        {"backup onto the map archive", [&] { p.addonBackupPath = mapArchive; }, AddonHandling::Backup,
         "would replace the map archive"},
        {"backup into a missing folder", [&] { p.addonBackupPath = dir.folder() + "missing/Berlin_001.rfa"; },
         AddonHandling::Backup, "Cannot copy the addon archive"},
    };
    const auto before = archives();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case starts from a fresh Network folder. Only "not unpacked" skips the unpacking.
        fs::remove_all(dir / "Network");
        fs::create_directories(dir / "Network");
        if (std::string(c.why) != "not unpacked")
            unpackBoth();
        chooseBoth();
        // The default backup path is set before prepare() so that the backup cases can override
        // it.
        p.addonBackupPath = dir.folder() + "Berlin_001.rfa";
        c.prepare();
        StubRunner runner(dir, "true");
        const std::string message = errorOf([&] { packing::MergePacking merge(p, {true, c.handling}); });
        EXPECT_TRUE(contains(message, c.error)) << message;
        EXPECT_FALSE(fs::exists(dir / "Network/pack.bat")) << "packed after a failure";
        EXPECT_FALSE(fs::exists(level / "Coop.con")) << "fixed after a failure";
        EXPECT_EQ(archives(), before);
    }
}

TEST_F(NetworkMergeTest, connectWritesTheFixFilesAndPacksOnlyTheLevel)
{
    chooseBoth();
    unpackBoth();
    p.addonBackupPath = dir.folder() + "Berlin_001.rfa";
    const auto before = archives();
    // The packer ends without an archive: nothing of the user's changes.
    StubRunner runner(dir, "true");
    packing::MergePacking merge(p, {true, AddonHandling::Backup});

    // Into the folder the unpacking made, whatever its letter case.
    EXPECT_EQ(readFile(level / "Coop.con"), generate::coopScript(false).toBytes());
    EXPECT_EQ(readFile(level / "GameTypes/Coop.con"), generate::coopScript(true).toBytes());
    // These sizes pin the exact bytes of both scripts.
    EXPECT_EQ(fs::file_size(level / "Coop.con"), 480u);
    EXPECT_EQ(fs::file_size(level / "GameTypes/Coop.con"), 493u);
    // The unpacked map already has "GameTypes", and no folder with a different letter case is
    // added beside it.
    EXPECT_FALSE(fs::exists(level / "Gametypes"));
    EXPECT_EQ(readFile(dir / "Network/pack.bat"),
              "rfaPack.exe bf1942\\levels\\Berlin bf1942/levels/Berlin \"Berlin.joined.rfa\"\r\n");

    const auto end = testsupport::waitToEnd(merge);
    // The failure says the archives stay as they were. Both snapshots match, and no backup was
    // written at addonBackupPath.
    EXPECT_EQ(end.state, packing::WaitStatus::State::Failed);
    EXPECT_TRUE(contains(end.message, "ended without producing")) << end.message;
    EXPECT_TRUE(contains(end.message, "stay as they were")) << end.message;
    EXPECT_EQ(archives(), before);
    EXPECT_FALSE(fs::exists(dir / "Berlin_001.rfa"));
}
