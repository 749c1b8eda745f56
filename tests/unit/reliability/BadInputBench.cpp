/*
 * Builds the bench for the bad-input rows: a temporary folder with a program layout under prog/
 * and the user's files under user/. It copies in the fixture map as a level folder, packs archives
 * from it or writes them raw byte by byte, and searches for temporary files that a step left
 * behind. Paths it returns are in program form with backslashes, and host() turns them into host
 * paths.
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

// Four bytes, lowest byte first.
std::string u32(std::uint32_t v)
{
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// The small fixture map as a level folder, world size 2048.
void copyMap(const fs::path& level)
{
    copyFixture("generate/small-map/map", level);
    writeFile(level / "init.con", "run init/terrain\r\n");
    writeFile(level / "init/terrain.con", "GeometryTemplate.worldSize 2048\r\n");
}

}  // namespace

// The templates go into temp/con files, the folder from which the rows expect generation to read
// them. The editor is told that the main window is shown, as it is at start-up.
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
    generate::generateAddonScripts(project, false, false);
}

std::string Bench::archive(const std::string& file, const std::string& level)
{
    // Packed from outside the user's folder, so the source is none of the user's files.
    const fs::path source = dir / "source" / level;
    copyMap(source);
    rfa::packFolder(source, "bf1942/levels/" + level, dir / "user" / file);
    return user + file;
}

std::string Bench::rawArchive(const std::string& file, const std::vector<std::pair<std::string, std::string>>& entries)
{
    // Plain header without the block: the data follows at 8, then the table.
    std::string data;
    // Each table entry holds the name length, the name, the size twice, the data offset and three
    // zero words. The offset is taken before the entry's bytes are appended. For one entry "a"
    // holding "ok", the file is 10, 0, "ok", then the table starting at byte 10, then a closing
    // zero word.
    std::string table = u32(std::uint32_t(entries.size()));
    for (const auto& [name, bytes] : entries) {
        table += u32(std::uint32_t(name.size())) + name + u32(std::uint32_t(bytes.size()))
            + u32(std::uint32_t(bytes.size())) + u32(std::uint32_t(8 + data.size())) + u32(0) + u32(0) + u32(0);
        data += bytes;
    }
    writeFile(dir / "user" / file, u32(std::uint32_t(8 + data.size())) + u32(0) + data + table + u32(0));
    return user + file;
}

void Bench::enterEmptyFolder()
{
    fs::create_directories(dir / "empty");
    fs::current_path(dir / "empty");
}

namespace {

bool hexDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// "X.tvtmp" + 8 hex digits (platform), "~X." + 12 hex digits + ".tmp" (unpacker).
bool temporaryName(std::string_view name)
{
    // A name that ends in .tvtmp followed by eight lowercase hex digits, 14 characters counted
    // from the dot.
    const auto platform = name.rfind(".tvtmp");
    if (platform != std::string_view::npos && name.size() == platform + 14 && hexDigits(name.substr(platform + 6)))
        return true;
    // For example, ~a.0123456789ab.tmp: 19 characters, with the dot at index 2 (size - 17) and the
    // twelve hex digits starting at index 3.
    return name.size() > 18 && name[0] == '~' && name.ends_with(".tmp") && name[name.size() - 17] == '.'
        && hexDigits(name.substr(name.size() - 16, 12));
}

}  // namespace

// Walks root recursively and returns the full path of every entry whose name looks temporary,
// folders included.
std::vector<std::string> halfWrittenFiles(const fs::path& root)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (temporaryName(entry.path().filename().string()))
            found.push_back(entry.path().string());
    return found;
}

}  // namespace tarvelon::testsupport
