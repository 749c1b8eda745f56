// rfaPack <source> <base> <archive> [-Compress]: packs a folder into a game archive.

#include "lines/StepError.h"
#include "platform/HostPath.h"
#include "rfa/ArchiveWriter.h"
#include "rfa/ToolArguments.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Printed by finishedEarly when parsing ends early, and appended after the error when the count of
// positional arguments is wrong.
const char* const usage = "Usage: rfaPack <source folder> <base> <archive.rfa> [-Compress]\n"
                          "Packs every file below the source folder into the archive, named <base>/<path\n"
                          "below the source>, in the game's own archive format. Paths are relative to the\n"
                          "current folder; \\ and / both separate, letter case is matched as on Windows.\n"
                          "  -Compress  LZO1X-999 segments, as shipped archives use; otherwise stored, as the\n"
                          "             game's packer writes by default (the same bytes for the same files).\n"
                          "The archive is written into a temporary file and renamed when complete.\n"
                          "Exit status: 0 on success, 1 on failure, 2 on wrong arguments.\n";

}  // namespace

int main(int argc, char** argv)
{
    using namespace tarvelon;
    // The -compress callback writes into these options while the arguments are parsed, so they
    // must exist before parseToolArguments runs.
    rfa::PackOptions options;
    // The callback returns the value it assigns, so it always yields true, the same success value
    // the entry-number callback in rfaunpack returns when its text parses.
    const rfa::ToolArguments arguments = rfa::parseToolArguments(
        "rfaPack", argc, argv,
        {{"-compress", true, false, {}, [&](std::string_view) { return options.compress = true; }}});
    // When this yields a status, the tool returns it at once and packs nothing.
    if (const auto status = rfa::finishedEarly(arguments, usage, std::cout, std::cerr))
        return *status;
    const std::vector<std::string>& positional = arguments.positional;
    // Exactly three positionals are required: source, base and archive. Any other count prints the
    // usage and exits with 2.
    if (positional.size() != 3) {
        std::cerr << "rfaPack: expected a source folder, a base and an archive, got " << positional.size()
                  << " argument(s).\n"
                  << usage;
        return 2;
    }

    try {
        // The converted path is passed to packFolder, while the summary below prints the archive
        // argument as it was typed.
        const std::string archive = platform::hostPath(positional[2]);
        // Only the source and archive go through hostPath; the base is passed as given, since it
        // becomes the start of each entry name inside the archive.
        const auto result = rfa::packFolder(platform::hostPath(positional[0]), positional[1], archive, options);
        // Warnings go to standard error and do not change the exit status of 0.
        for (const auto& warning : result.warnings)
            std::cerr << "Warning: " << warning << "\n";
        std::cout << "Packed " << result.files << " file(s), " << result.bytes << " bytes, into \"" << positional[2]
                  << "\" (" << result.archiveSize << " bytes" << (options.compress ? ", compressed" : "") << ").\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "rfaPack: " << e.what() << "\n";
        return 1;
    }
}
