// The archive reader on hostile archives: list every entry and read it whole, then
// unpack the archive into a fresh folder. A damaged archive may only be refused with
// a StepError; nothing may land outside the folder, and no half-written file may stay.

#include "lines/StepError.h"
#include "rfa/ArchiveReader.h"
#include "rfa/Extract.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

namespace fs = std::filesystem;
using namespace tarvelon;
using fuzz::require;

namespace {

// Returns the file and folder names the archive itself holds, so an entry that happens
// to be named like a temporary file is not taken for one.
std::set<std::string> readEveryEntry(const fs::path& archive)
{
    std::set<std::string> names;
    try {
        rfa::ArchiveReader reader(archive);
        for (std::size_t i = 0; i < reader.entries().size(); ++i) {
            std::uint64_t size = 0;
            reader.read(i, [&](const std::uint8_t*, std::size_t n) { size += n; });
            require(size == reader.entries()[i].ucsize, "an entry reads back at its stated size");
        }
        for (const auto& entry : reader.entries()) {
            // Every part of the path: folders are named by the archive as well.
            std::size_t begin = 0;
            while (begin <= entry.name.size()) {
                const std::size_t end = std::min(entry.name.find_first_of("/\\", begin), entry.name.size());
                names.insert(entry.name.substr(begin, end - begin));
                begin = end + 1;
            }
        }
    } catch (const StepError&) {}
    return names;
}

// The temporary files of the archive tools: ".tvtmp-" + process id + "-" + 8 hex digits.
bool isTemporary(const fs::path& file, const std::set<std::string>& entryNames)
{
    const std::string name = file.filename().string();
    return name.starts_with(".tvtmp-") && !entryNames.contains(name);
}

void unpack(const fuzz::Scratch& scratch, const fs::path& archive, const std::set<std::string>& entryNames)
{
    const fs::path target = scratch.path() / "target";
    fs::remove_all(target);
    fs::create_directory(target);
    bool failed = false;
    try {
        rfa::ExtractOptions options;
        options.threads = 1;
        rfa::extractArchive(archive, target, options);
    } catch (const StepError&) {
        failed = true;
    }
    if (failed)
        require(fs::is_empty(target), "a failed unpacking takes away what it wrote");
    for (const auto& entry : fs::directory_iterator(scratch.path()))
        require(entry.path() == archive || entry.path() == target, "nothing lands beside the target folder");
    for (const auto& entry : fs::recursive_directory_iterator(target)) {
        require(!entry.is_symlink(), "unpacking makes no links");
        require(!isTemporary(entry.path(), entryNames), "no temporary file stays behind");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzz::Scratch scratch;
    const fs::path archive = scratch.path() / "map.rfa";
    {
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    unpack(scratch, archive, readEveryEntry(archive));
    return 0;
}
