#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelon::rfa {

struct SourceFile {
    std::filesystem::path host;
    std::string name;  // the entry name: base + "/" + relative path with "/"
};

// The plain files below source, in the game packer's order: in each folder its files,
// then its subfolders, each sorted by name compared after ASCII upper-casing; entry
// names keep the spelling on disk. base ("\" or "/", with or without slashes at its
// ends) becomes the names' first folders; an empty base adds none. Links to folders and
// special files are refused, and so is a name that an unpacker would refuse
// (checkEntryName). Throws StepError naming the folder or file.
std::vector<SourceFile> collectFiles(const std::filesystem::path& source, std::string_view base);

struct PackOptions {
    // Every entry in LZO1X-999 segments of at most 32768 bytes; otherwise stored.
    bool compress = false;
    // Compressing threads; 0 takes one per processor.
    unsigned threads = 0;
};

struct PackResult {
    std::size_t files = 0;
    std::uint64_t bytes = 0;  // the files' sizes together
    std::uint64_t archiveSize = 0;
    std::vector<std::string> warnings;
};

// Writes files as an archive with the plain header and the standard block, entries in
// the given order and their data in the same order behind the header, the table last
// with a closing zero, every field as the game's packer writes it: the same files give
// the same bytes. Stored by default (flag 0); compressed (flag 1) entries never come
// out the size of their file, so readers that decide per entry do not take them for
// stored. Memory does not grow with the files' sizes. The archive is written into a
// temporary file beside it and renamed over it when complete.
PackResult writeArchive(const std::vector<SourceFile>& files, const std::filesystem::path& archive,
                        const PackOptions& options = {});

PackResult packFolder(const std::filesystem::path& source, std::string_view base, const std::filesystem::path& archive,
                      const PackOptions& options = {});

}  // namespace tarvelon::rfa
