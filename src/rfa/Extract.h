#pragma once

#include "rfa/ArchiveReader.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarvelon::rfa {

struct ExtractOptions {
    std::optional<std::size_t> onlyEntry;  // a table index; all entries when empty
    ReadLimits limits;
    unsigned threads = 0;  // decoding threads; 0 takes one per processor
};

struct ExtractResult {
    std::size_t files = 0;
    std::uint64_t bytes = 0;
    std::vector<std::string> warnings;
};

// Unpacks archive below target, a folder that must exist: every entry becomes the file
// target + its name, folders created as needed, existing folders and files matched
// whatever their letter case (as on Windows), existing files replaced.
// Before anything is written the whole archive is checked (ArchiveReader) and so is
// every name (checkEntryName); names that differ only in letter case count as one file
// (the later entry wins, with a warning), and a file that another entry needs as a
// folder is refused. Nothing is written through a link that lies in the target folder,
// no file that the system can run is replaced, and nothing at all when the files would
// not fit on the target's drive with room to spare.
// Each file is written into a temporary file beside it and renamed when complete; a
// failure part-way (a segment that does not decode, a full disk) removes the files and
// the then empty folders that the run created (files it replaced keep their new
// contents). Segments are decoded on worker threads and the files written on a thread
// of their own while this one reads the archive, with the bytes out at once bounded,
// so memory stays a few megabytes per thread whatever the archive claims. Throws
// StepError naming the archive or file.
// Safe on hostile input; the fuzz target calls it directly.
ExtractResult extractArchive(const std::filesystem::path& archive, const std::filesystem::path& target,
                             const ExtractOptions& options = {});

}  // namespace tarvelon::rfa
