// The network merge with the real batch runner and archive tools: a map archive and its
// addon archive become one archive in the map archive's place.
#include "generate/WiringScripts.h"
#include "packing/NetworkMerge.h"
#include "rfa/ArchiveWriter.h"

#include "E2eSupport.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace tarvelon;
using packing::AddonHandling;
using testsupport::archiveContents;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

using Contents = std::map<std::string, std::string>;

// ai.con and Coop.con also appear in addonFiles, so the result shows which side wins for a shared
// name.
const Contents mapFiles{
    {"init.con", "map init"},
    {"GameTypes/Conquest.con", "map conquest"},
    {"Coop.con", "map coop"},
    {"ai.con", "map ai"},
};
// As the first packing packs an addon: under the map's own level path.
const Contents addonFiles{
    {"ai.con", "addon ai"},
    {"Coop.con", "old addon coop"},
    {"GameTypes/Coop.con", "old addon gametypes coop"},
    {"Pathfinding/Tank1Level0Map.raw", "pathmap"},
};

// Writes each file below dir/source, then packs that folder so every entry lies under
// bf1942/levels/Berlin; the archive's parent folder is created first so the pack has somewhere to
// write.
void packFiles(const TempDir& dir, const Contents& files, const std::string& source, const fs::path& archive)
{
    for (const auto& [name, bytes] : files)
        writeFile(dir / source / name, bytes);
    fs::create_directories(archive.parent_path());
    rfa::packFolder(dir / source, "bf1942/levels/Berlin", archive);
}

// Adds the level prefix the archives use, so plain file lists compare directly with
// archiveContents results.
Contents underLevel(const Contents& files)
{
    Contents named;
    for (const auto& [name, bytes] : files)
        named["bf1942/levels/Berlin/" + name] = bytes;
    return named;
}

}  // namespace

TEST(NetworkMergeWorkflow, mapAndAddonBecomeOneArchiveForEveryOption)
{
    testsupport::BuiltTools tools;
    // Six runs in all, every fix flag with every addon handling, each in its own fresh temporary
    // folder.
    for (const bool fix : {false, true}) {
        for (const AddonHandling handling : {AddonHandling::LetItBe, AddonHandling::Delete, AddonHandling::Backup}) {
            // Labels any failure with its combination, the handling shown as its integer value.
            SCOPED_TRACE("fix " + std::to_string(fix) + ", handling " + std::to_string(int(handling)));
            TempDir dir;
            testsupport::makeProgramLayout(dir.path());
            const fs::path mapArchive = dir / "game/bf1942/levels/Berlin.rfa";
            const fs::path addonArchive = dir / "game/bf1942/levels/Berlin_001.rfa";
            packFiles(dir, mapFiles, "src/map", mapArchive);
            packFiles(dir, addonFiles, "src/addon", addonArchive);
            // Read before the merge, so the Backup case can check that the backup holds the
            // original bytes.
            const std::string addonBytes = readFile(addonArchive);

            project::MapProject p;
            p.programFolder = dir.folder();
            packing::chooseMergeMapArchive(p, mapArchive.string());
            packing::chooseMergeAddonArchive(p, addonArchive.string());
            p.addonBackupPath = (dir / "backup/Berlin_001.rfa").string();
            fs::create_directories(dir / "backup");

            // The unpack must finish with an empty message before the merge starts; a failed
            // unpack stops this test here.
            auto unpack = packing::unpackForMerge(p);
            packing::BatchEnd unpacked(unpack, "unpack.bat");
            ASSERT_EQ(testsupport::waitFor(unpacked).message, "");
            packing::MergePacking merge(p, {fix, handling});
            ASSERT_EQ(testsupport::waitFor(merge).message, "");

            // The map's files with the addon's over them.
            Contents expected = underLevel(mapFiles);
            // Addon entries replace map entries of the same name: ai.con becomes "addon ai",
            // init.con stays "map init", and Pathfinding/Tank1Level0Map.raw is added.
            for (const auto& [name, bytes] : underLevel(addonFiles))
                expected[name] = bytes;
            // With fix on, both coop scripts are expected to be regenerated: the level-root
            // Coop.con from coopScript(false) and GameTypes/Coop.con from coopScript(true).
            if (fix) {
                expected["bf1942/levels/Berlin/Coop.con"] = generate::coopScript(false).toBytes();
                expected["bf1942/levels/Berlin/GameTypes/Coop.con"] = generate::coopScript(true).toBytes();
            }
            EXPECT_EQ(archiveContents(mapArchive), expected);

            // The addon archive survives only with LetItBe; the backup file exists only with
            // Backup.
            EXPECT_EQ(fs::exists(addonArchive), handling == AddonHandling::LetItBe);
            EXPECT_EQ(fs::exists(dir / "backup/Berlin_001.rfa"), handling == AddonHandling::Backup);
            if (handling == AddonHandling::Backup) {
                EXPECT_EQ(readFile(dir / "backup/Berlin_001.rfa"), addonBytes);
            }
            // The temporary archives are gone; the unpacked files stay.
            EXPECT_FALSE(fs::exists(dir / "Network/Berlin.rfa"));
            EXPECT_FALSE(fs::exists(dir / "Network/Berlin_001.rfa"));
            EXPECT_FALSE(fs::exists(dir / "Network/Berlin.joined.rfa"));
            // The unpacked map files are expected to stay below Network.
            EXPECT_TRUE(fs::exists(dir / "Network/bf1942/levels/Berlin/init.con"));
        }
    }
}
