// rfaunpack <archive> [target folder] [-i<n>] [--list]: unpacks a game archive.

#include "lines/StepError.h"
#include "platform/HostPath.h"
#include "rfa/ArchiveReader.h"
#include "rfa/EntryName.h"
#include "rfa/Extract.h"
#include "rfa/ToolArguments.h"

#include <charconv>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char* const usage = "Usage: rfaunpack <archive.rfa> [target folder] [-i<n>] [--list]\n"
                          "Unpacks every entry of the archive to <target folder>/<entry name> (the current\n"
                          "folder if none is given; it must exist), creating folders and merging into\n"
                          "existing ones whatever their letter case. Entries that would land outside the\n"
                          "target, and damaged archives, are refused before anything is written.\n"
                          "  -i<n>    unpack only entry n (counted from 0)\n"
                          "  --list   list the entries (index, size, stored size, name) and unpack nothing\n"
                          "Exit status: 0 on success, 1 on failure, 2 on wrong arguments.\n";

}  // namespace

int main(int argc, char** argv)
{
    using namespace tarvelon;
    // Both the options and the list flag are set by callbacks while the arguments are parsed.
    rfa::ExtractOptions options;
    bool list = false;
    // Accepts the text only if all of it is a decimal number that fits in std::size_t. For
    // example, "12" gives entry 12, while "12x" stops before the x and "" or "-3" fail in
    // from_chars; all of these return false.
    const auto entryNumber = [&](std::string_view text) {
        std::size_t index = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
        if (ec != std::errc() || end != text.data() + text.size())
            return false;
        // Set only after a full parse, so rejected text leaves onlyEntry untouched.
        options.onlyEntry = index;
        return true;
    };
    const rfa::ToolArguments arguments
        = rfa::parseToolArguments("rfaunpack", argc, argv,
                                  {{"--list", false, false, {}, [&](std::string_view) { return list = true; }},
                                   {"-i", false, true, "an entry number", entryNumber}});
    // When a status comes back, the tool exits with it before opening any archive.
    if (const auto status = rfa::finishedEarly(arguments, usage, std::cout, std::cerr))
        return *status;
    const std::vector<std::string>& positional = arguments.positional;
    // One or two positionals are accepted: the archive, then an optional target folder.
    if (positional.empty() || positional.size() > 2) {
        std::cerr << "rfaunpack: expected an archive and an optional target folder.\n" << usage;
        return 2;
    }

    try {
        const std::string archive = platform::hostPath(positional[0]);
        // Listing returns before the target is worked out, so with --list any target folder and
        // any -i choice go unused.
        if (list) {
            rfa::ArchiveReader reader(archive);
            for (const auto& warning : reader.warnings())
                std::cerr << "Warning: " << warning << "\n";
            const auto& entries = reader.entries();
            // Each row prints the index i, the uncompressed and stored sizes, and the name through
            // printableName. The index is the same n that -i takes.
            for (std::size_t i = 0; i < entries.size(); ++i)
                std::cout << i << "\t" << entries[i].ucsize << "\t" << entries[i].csize << "\t"
                          << rfa::printableName(entries[i].name) << "\n";
            return 0;
        }
        // With no target given, entries go under ".", the current folder.
        const std::string target = positional.size() == 2 ? platform::hostPath(positional[1]) : std::string(".");
        const auto result = rfa::extractArchive(archive, target, options);
        // Warnings are reported, but the run still exits with 0.
        for (const auto& warning : result.warnings)
            std::cerr << "Warning: " << warning << "\n";
        std::cout << "Unpacked " << result.files << " file(s), " << result.bytes << " bytes, from \"" << positional[0]
                  << "\".\n";
        return 0;
    } catch (const std::exception& e) {
        // Failures from reading, listing or extracting all end here with exit status 1.
        std::cerr << "rfaunpack: " << e.what() << "\n";
        return 1;
    }
}
