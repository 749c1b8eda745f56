/*
 * Merges an addon archive into its map archive through two batches in the network folder, in this
 * order: the choose functions take both archives and their level names, unpackForMerge empties the
 * level folder and starts "unpack.bat", checkUnpackEnded refuses while it runs or after it failed,
 * and MergePacking checks the unpacked files, starts "pack.bat" and, in ended, checks the joined
 * archive and copies it over the map archive. A map of expected files, keyed by lowercase path
 * below the level, must match both the unpacked folder and the joined archive.
 */
#include "packing/NetworkMerge.h"

#include "generate/WiringScripts.h"
#include "intake/SourceSelection.h"
#include "lines/LineList.h"
#include "lines/StepError.h"
#include "lines/Text.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "project/BatchLines.h"
#include "project/ProgramLayout.h"
#include "rfa/ArchiveReader.h"
#include "rfa/EntryName.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace tarvelon::packing {

namespace {

// Appended to the level name: "Berlin" packs into "Berlin.joined.rfa" in the network folder.
const char* const joinedSuffix = ".joined.rfa";

void checkChosen(const project::MapProject& project)
{
    if (project.mergeMapArchive.empty())
        throw StepError("Choose the map archive first.");
    if (project.mergeAddonArchive.empty())
        throw StepError("Choose the addon archive first.");
    // The string test catches the plain case; sameFile also catches two spellings of one file.
    if (project.mergeMapArchive == project.mergeAddonArchive
        || platform::sameFile(project.mergeMapArchive, project.mergeAddonArchive))
        throw StepError("The map archive and the addon archive are one file, \"" + project.mergeMapArchive
                        + "\". Choose the addon archive that belongs to the map.");
}

std::string bothStay(const std::string& mapArchive, const std::string& addonArchive)
{
    // Begins with a blank so that it can be added to the end of another message.
    return " The map archive \"" + mapArchive + "\" and the addon archive \"" + addonArchive + "\" stay as they were.";
}

std::string bothStay(const project::MapProject& project)
{
    return bothStay(project.mergeMapArchive, project.mergeAddonArchive);
}

// The batches put their copies of the archives into the network folder under the
// archives' names, and delete them there: a different file of such a name would be
// overwritten and then deleted. A copy of the same bytes, as a killed run leaves it,
// loses nothing.
void checkNoOtherFile(const std::string& folder, const std::string& archive, const std::string& name)
{
    const std::string copy = folder + name + ".rfa";
    // A missing copy, the archive itself or a file with identical bytes passes; only a different
    // file is refused.
    if (platform::fileExists(copy) && !platform::sameFile(archive, copy) && !platform::sameContents(archive, copy))
        throw StepError("A file named \"" + name + ".rfa\" already lies in the folder \"" + folder
                        + "\"; the batch would overwrite and then delete it. Move it away or pick that one.");
}

std::string programPath(const std::string& relative)
{
    std::string path = relative;
    // Entry paths use "/", while the level folder on disk is addressed with "\".
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// A plain file (no link) of that size.
bool holdsFile(const std::string& path, std::uint64_t size)
{
    std::error_code ec;
    const std::string host = platform::hostPath(path);
    // A link counts as no plain file, since symlink_status does not follow it; a failing file_size
    // sets ec, which the last test catches.
    return fs::is_regular_file(fs::symlink_status(host, ec)) && fs::file_size(host, ec) == size && !ec;
}

// The two files that the fix option writes.
bool isFixFile(const std::string& key)
{
    // The keys are lowercase, as archiveLevelFiles builds them.
    return key == "coop.con" || key == "gametypes/coop.con";
}

// fixing: the fix option writes its two files over what lies there (an earlier attempt
// may have written them already).
void checkUnpacked(const project::MapProject& project, const LevelFiles& expected, bool fixing)
{
    const std::string level = mergeLevelFolder(project);
    if (!platform::folderExists(level))
        throw StepError("The unpacked map and addon are missing (\"" + level
                        + "\"): use \"Unpack\" and let it end first." + bothStay(project));
    // Each expected file must lie there with the exact size the archives give; contents are
    // compared only later, against the joined archive.
    for (const auto& [key, file] : expected)
        if (!(fixing && isFixFile(key)) && !holdsFile(level + programPath(file.path), file.size))
            throw StepError("The unpacked level \"" + level + "\" lacks \"" + file.path
                            + "\" as the archives hold it: the unpacking did not end well. Use \"Unpack\" again "
                              "and let it end."
                            + bothStay(project));
}

// Whether the entry's contents are the file's bytes.
bool sameBytes(rfa::ArchiveReader& reader, std::size_t index, const std::string& file)
{
    std::ifstream in(platform::hostPath(file), std::ios::binary);
    if (!in)
        return false;
    bool same = true;
    std::vector<char> buffer;
    // The file is read in step with the entry's chunks; after the first mismatch, the remaining
    // chunks are skipped.
    reader.read(index, [&](const std::uint8_t* data, std::size_t size) {
        if (!same)
            return;
        buffer.resize(size);
        in.read(buffer.data(), std::streamsize(size));
        // A short read fails too, since gcount then falls below size.
        same = std::size_t(in.gcount()) == size
            && std::equal(buffer.begin(), buffer.end(), reinterpret_cast<const char*>(data));
    });
    // The file must end where the entry does: a longer file is not the same, and an entry that
    // yields no chunk matches only an empty file.
    return same && in.peek() == std::char_traits<char>::eof();
}

// The joined archive must hold what was checked in the level folder, and nothing else.
void checkJoined(const std::string& joined, const std::string& level, const std::string& levelName,
                 const LevelFiles& expected)
{
    // Every entry below the level, so each has the level's three leading parts.
    archiveLevelFiles(joined, levelName);
    rfa::ArchiveReader reader(platform::hostPath(joined));
    std::set<std::string> seen;
    for (std::size_t i = 0; i < reader.entries().size(); ++i) {
        const rfa::Entry& entry = reader.entries()[i];
        const std::vector<std::string> parts = rfa::checkEntryName(entry.name).components;
        std::string key;
        // The key is built the way archiveLevelFiles builds it, lowercase from the fourth part on,
        // so "bf1942/levels/Berlin/Init/X.con" looks up "init/x.con".
        for (std::size_t c = 3; c < parts.size(); ++c)
            key += (c > 3 ? "/" : "") + lines::lowerAscii(parts[c]);
        const auto it = expected.find(key);
        if (it == expected.end())
            throw StepError("The joined archive \"" + joined + "\" holds \"" + rfa::printableName(entry.name)
                            + "\", which neither archive holds.");
        // A key seen twice (two entries that differ only in case), a different size or different
        // bytes all fail; the size test comes first and spares the byte comparison.
        if (!seen.insert(key).second || entry.ucsize != it->second.size
            || !sameBytes(reader, i, level + programPath(it->second.path)))
            throw StepError("The joined archive \"" + joined + "\" does not hold \"" + it->second.path
                            + "\" as it was unpacked.");
    }
    // Then every expected file must have appeared at least once.
    for (const auto& [key, file] : expected)
        if (!seen.count(key))
            throw StepError("The joined archive \"" + joined + "\" lacks \"" + file.path + "\".");
}

}  // namespace

std::string networkFolder(const project::MapProject& project)
{
    return project.programFolder + project::layout::networkFolder;
}

std::string mergeLevelFolder(const project::MapProject& project)
{
    // Ends in a backslash, so file paths can be appended directly, as checkUnpacked does.
    return networkFolder(project) + project::layout::levelsFolder + project.mergeMapName + "\\";
}

std::string joinedArchive(const project::MapProject& project)
{
    return networkFolder(project) + project.mergeMapName + joinedSuffix;
}

namespace {

std::string checkedName(const std::string& picked)
{
    // The whole picked path is checked, not just the name, before anything is derived from it.
    platform::checkBatchValue(picked);
    // The last four characters are dropped whatever they are: "D:\dl\Berlin.rfa" gives "Berlin",
    // and "D:\dl\...rfa" gives "..", which is refused below.
    std::string name = lines::withoutLastFour(lines::fileName(picked));
    if (name.empty() || name == "." || name == "..")
        throw StepError("\"" + picked + "\" is no archive named after a level.");
    return name;
}

}  // namespace

void chooseMergeMapArchive(project::MapProject& project, const std::string& picked)
{
    // The name is set first, so when checkedName throws, neither field changes.
    project.mergeMapName = checkedName(picked);
    project.mergeMapArchive = picked;
}

void chooseMergeAddonArchive(project::MapProject& project, const std::string& picked)
{
    project.mergeAddonName = checkedName(picked);
    project.mergeAddonArchive = picked;
}

LevelFiles archiveLevelFiles(const std::string& archive, const std::string& level)
{
    if (!platform::fileExists(archive))
        throw StepError("Cannot open file \"" + archive + "\".");
    rfa::ArchiveReader reader(platform::hostPath(archive));
    const std::string base = "bf1942/levels/" + level + "/";
    LevelFiles files;
    for (const rfa::Entry& entry : reader.entries()) {
        const rfa::CheckedName checked = rfa::checkEntryName(entry.name);
        const auto& parts = checked.components;
        // Any entry with a name problem, fewer than four parts, or not below bf1942/levels/<level>
        // (compared without regard to case) fails the whole archive.
        if (!checked.problem.empty() || parts.size() < 4 || !lines::equalsIgnoringCase(parts[0], "bf1942")
            || !lines::equalsIgnoringCase(parts[1], "levels") || !lines::equalsIgnoringCase(parts[2], level))
            throw StepError("The archive \"" + archive + "\" holds \"" + rfa::printableName(entry.name)
                            + "\", which does not lie below \"" + base + "\".");
        LevelFile file;
        std::string key;
        // path keeps the entry's case for messages and files on disk, while key is lowercase for
        // lookups: "Init/Terrain.con" and "init/terrain.con".
        for (std::size_t c = 3; c < parts.size(); ++c) {
            file.path += (c > 3 ? "/" : "") + parts[c];
            key += (c > 3 ? "/" : "") + lines::lowerAscii(parts[c]);
        }
        file.size = entry.ucsize;
        // Of two entries with the same key, the later one stays.
        files[key] = std::move(file);
    }
    return files;
}

platform::BatchProcess unpackForMerge(const project::MapProject& project)
{
    checkChosen(project);
    const std::string folder = networkFolder(project);
    const std::string level = mergeLevelFolder(project);
    // A downloaded archive may only fill its level folder, as when a map is taken in;
    // the addon lies under the map's level path, where the first packing put it.
    for (const std::string* archive : {&project.mergeMapArchive, &project.mergeAddonArchive}) {
        if (!platform::fileExists(*archive))
            throw StepError("Cannot open file \"" + *archive + "\".");
        intake::checkMapArchive(*archive, project.mergeMapName);
    }
    // This is checked after both archives were read, since an archive below the level folder would
    // be removed with it just before unpacking.
    for (const std::string* archive : {&project.mergeMapArchive, &project.mergeAddonArchive})
        if (platform::liesBelow(*archive, level))
            throw StepError("The archive \"" + *archive + "\" lies in the folder \"" + level
                            + "\", which the merge empties and unpacks into. Move it elsewhere first.");
    checkNoOtherFile(folder, project.mergeMapArchive, project.mergeMapName);
    checkNoOtherFile(folder, project.mergeAddonArchive, project.mergeAddonName);
    // Built before the folder is removed, so a value the batch cannot take throws while nothing
    // has changed yet.
    const lines::LineList batch = project::mergeUnpackLines(folder, project.mergeMapArchive, project.mergeMapName,
                                                            project.mergeAddonArchive, project.mergeAddonName);
    // What an earlier merge (or a killed one) left there would be packed with the rest.
    if (!platform::removeFolder(level))
        throw StepError("Cannot remove the folder \"" + level + "\" that an earlier merge left.");
    return platform::startBatchFile(folder, project::layout::unpackBatch, batch, true);
}

void checkUnpackEnded(platform::BatchProcess& unpack)
{
    // A running unpack is refused before checkBatchEnded is asked about it.
    if (unpack.running())
        throw StepError("The unpacking in \"" + std::string(project::layout::networkFolder)
                        + "unpack.bat\" is still running. Let it end, then connect map and addon.");
    try {
        platform::checkBatchEnded(unpack, std::string(project::layout::networkFolder) + project::layout::unpackBatch);
    } catch (const StepError& e) {
        // The batch's own message is kept, and the advice is added to it.
        throw StepError(std::string(e.what())
                        + " Use \"Unpack\" again once the cause is mended; both archives stay as they were.");
    }
}

MergePacking::MergePacking(const project::MapProject& project, const MergeOptions& options)
    : m_mapArchive(project.mergeMapArchive), m_addonArchive(project.mergeAddonArchive),
      m_backup(project.addonBackupPath), m_handling(options.handling), m_level(mergeLevelFolder(project)),
      m_levelName(project.mergeMapName), m_joined(joinedArchive(project)),
      m_batchFile(networkFolder(project) + project::layout::packBatch)
{
    // Nothing below runs for a missing or identical pair of archives.
    checkChosen(project);
    const std::string& addon = m_addonArchive;
    // The backup place is checked only when a backup is wanted; each check runs before any file is
    // written.
    if (m_handling == AddonHandling::Backup) {
        const std::string& backup = m_backup;
        if (backup.empty())
            throw StepError("No place for the backup has been chosen (\"Path\"). The addon archive \"" + addon
                            + "\" stays where it is.");
        if (backup == addon || platform::sameFile(addon, backup))
            throw StepError("The backup \"" + backup + "\" would be the addon archive itself. The addon archive \""
                            + addon + "\" stays where it is.");
        if (backup == m_mapArchive || platform::sameFile(m_mapArchive, backup))
            throw StepError("The backup \"" + backup + "\" would replace the map archive. The addon archive \"" + addon
                            + "\" stays where it is.");
        // Only the folder is checked here; the copy itself runs in finish, after the map archive
        // has been replaced.
        if (!platform::folderExists(lines::folderPart(backup)))
            throw StepError("Cannot copy the addon archive \"" + addon + "\" to \"" + backup + "\" (no folder \""
                            + lines::folderPart(backup) + "\"). The addon archive stays where it is.");
    }
    // Built first, so a value the batch cannot take throws before the coop files are written.
    const lines::LineList batch = project::mergePackLines(project.mergeMapName, project.mergeMapName + joinedSuffix);

    // The map's files with the addon's over them, as the unpacking left them.
    m_expected = archiveLevelFiles(m_mapArchive, project.mergeMapName);
    for (auto& [key, file] : archiveLevelFiles(addon, project.mergeMapName))
        m_expected[key] = std::move(file);
    // With fixOldAddon the two coop files are not checked, since they are written next.
    checkUnpacked(project, m_expected, options.fixOldAddon);

    if (options.fixOldAddon) {
        const lines::LineList coop = generate::coopScript(false);
        const lines::LineList gameTypesCoop = generate::coopScript(true);
        platform::writeLines(m_level + "Coop.con", coop);
        platform::writeLines(m_level + "Gametypes\\Coop.con", gameTypesCoop);
        const auto expect = [&](const std::string& key, const std::string& path, std::size_t size) {
            // try_emplace keeps an archive's spelling of the path when that archive held the file,
            // and adds the file when neither did; the size is set either way.
            auto [it, added] = m_expected.try_emplace(key, LevelFile{path, size});
            it->second.size = size;
        };
        // The expected size is that of toBytes, with CR LF after every line, which the check of
        // the joined archive compares with the entry's size.
        expect("coop.con", "Coop.con", coop.toBytes().size());
        expect("gametypes/coop.con", "Gametypes/Coop.con", gameTypesCoop.toBytes().size());
    }

    // A joined archive of that name is what an earlier run left behind.
    platform::deleteFile(m_joined);
    // Started last, after every check; finish reads m_batch again.
    m_batch = platform::startBatchFile(networkFolder(project), project::layout::packBatch, batch, true);
}

WaitStatus MergePacking::ended()
{
    // finish runs only once; later calls return the stored status, so the copy and the deletes are
    // not repeated.
    if (!m_end)
        m_end = finish();
    return *m_end;
}

std::string MergePacking::awaited() const
{
    return "the joined archive \"" + m_joined + "\"";
}

WaitStatus MergePacking::finish()
{
    const std::string stay = bothStay(m_mapArchive, m_addonArchive);
    try {
        // Each check throws, and the catch below turns any of them into a Failed status.
        if (!m_batch.started())
            throw StepError(notStartedMessage(m_batchFile));
        platform::checkBatchEnded(m_batch, m_batchFile);
        if (!platform::fileExists(m_joined))
            throw StepError(endedWithoutMessage(m_batchFile, awaited()));
        checkJoined(m_joined, m_level, m_levelName, m_expected);
        if (!platform::copyFileDurably(m_joined, m_mapArchive))
            throw StepError("Cannot replace the map archive \"" + m_mapArchive + "\" with the joined archive.");
    } catch (const StepError& e) {
        // The joined archive is deleted on failure as well as on success, so none is left behind.
        platform::deleteFile(m_joined);
        return WaitStatus::failed(e.what() + stay);
    }
    platform::deleteFile(m_joined);

    const std::string joined = "The map archive \"" + m_mapArchive + "\" now holds map and addon, but ";
    // The backup is copied before the addon is deleted, so a failed copy returns with the addon
    // archive still in place.
    if (m_handling == AddonHandling::Backup && !platform::copyFileDurably(m_addonArchive, m_backup))
        return WaitStatus::failed(joined + "the addon archive \"" + m_addonArchive + "\" could not be copied to \""
                                  + m_backup + "\"; it stays where it is.");
    // Every handling but LetItBe deletes the addon archive, Backup included once its copy exists.
    if (m_handling != AddonHandling::LetItBe && !platform::deleteFile(m_addonArchive))
        return WaitStatus::failed(joined + "the addon archive \"" + m_addonArchive + "\" could not be deleted.");
    return WaitStatus::done();
}

}  // namespace tarvelon::packing
