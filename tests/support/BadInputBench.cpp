/*
 * Sets up the bench one bad-input row works on, and the steps rows build on. The constructor lays
 * out a program folder with the AI templates, makes the user's folder and shows the editor's main
 * window. prog and user name those folders as the program spells them, and host turns such a
 * spelling back into a real path. map, inspected and generated each call the one before, so a row
 * calls only the last one it needs. Archives are packed from a folder outside the user's, and
 * halfWrittenFiles looks for the temporary files a failed write leaves.
 */
#include "BadInputBench.h"

#include "generate/GenerateAddon.h"
#include "intake/InspectMap.h"
#include "intake/SourceSelection.h"
#include "platform/HostPath.h"
#include "rfa/ArchiveWriter.h"

namespace fs = std::filesystem;

namespace tarvelon::testsupport {

namespace {

// The small fixture map as a level folder, world size 2048.
void copyMap(const fs::path& level)
{
    // The fixture is completed with an init.con that runs init/terrain and a terrain script
    // setting world size 2048, both with CR LF line ends.
    copyFixture("generate/small-map/map", level);
    writeFile(level / "init.con", "run init/terrain\r\n");
    writeFile(level / "init/terrain.con", "GeometryTemplate.worldSize 2048\r\n");
}

}  // namespace

Bench::Bench() : prog(dir.folder() + "prog/"), user(dir.folder() + "user/")
{
    makeProgramLayout(dir / "prog");
    copyFixture("generate/small-map/templates", dir / "prog/temp/con files");
    fs::create_directories(dir / "user");
    project.programFolder = prog;
    editor.mainWindowShown();
}

std::string Bench::addon() const
{
    return prog + "bf1942\\levels\\Berlin_001\\";
}

fs::path Bench::host(const std::string& programPath) const
{
    return platform::hostPath(programPath);
}

std::string Bench::map(const std::string& folder)
{
    const fs::path level = dir / "user" / folder;
    if (!fs::exists(level))  // else made by the row, perhaps changed
        copyMap(level);
    return user + folder + "\\init.con";
}

void Bench::inspected(const std::string& folder)
{
    intake::chooseUnpackedMap(project, map(folder));
    intake::inspectMap(project, intake::SourceKind::Unpacked);
}

void Bench::generated()
{
    inspected();
    project.addonFolder = generate::generateAddonScripts(project, false, false).addonFolder;
}

std::string Bench::archive(const std::string& file, const std::string& level)
{
    // Packed from outside the user's folder, so the source is none of the user's files.
    const fs::path source = dir / "source" / level;
    copyMap(source);
    // Entries are named under "bf1942/levels/" plus the level, and the archive itself lands in the
    // user's folder.
    rfa::packFolder(source, "bf1942/levels/" + level, dir / "user" / file);
    return user + file;
}

std::string Bench::rawArchive(const std::string& file, const std::vector<std::pair<std::string, std::string>>& entries)
{
    writeFile(dir / "user" / file, testsupport::rawArchive(entries));
    return user + file;
}

void Bench::enterEmptyFolder()
{
    fs::create_directories(dir / "empty");
    // This changes the whole process's current folder; RowScope in the row runner puts the old one
    // back after the row.
    fs::current_path(dir / "empty");
}

std::vector<std::string> halfWrittenFiles(const fs::path& root)
{
    std::vector<std::string> found;
    // Every depth is searched, and any name starting with ".tvtmp-" counts, whatever follows it.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().filename().string().starts_with(".tvtmp-"))
            found.push_back(entry.path().string());
    return found;
}

}  // namespace tarvelon::testsupport
