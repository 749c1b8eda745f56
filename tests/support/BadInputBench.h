#pragma once

#include "areas/AreaEditor.h"
#include "project/MapProject.h"

#include "TestSupport.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Where one row of the bad-input table works: a program folder with the installation
// layout and the AI templates, a folder of the user's own files (maps, archives, the
// game folder), and the state of one run of the program.
namespace tarvelon::testsupport {

struct Bench {
    TempDir dir;
    std::string prog;  // the program folder, spelled as the program spells it
    std::string user;  // the user's files
    project::MapProject project;
    areas::AreaEditor editor;
    std::string output;  // what a command line or a batch printed

    Bench();

    // Program folder + "bf1942\levels\Berlin_001\".
    std::string addon() const;
    std::filesystem::path host(const std::string& programPath) const;

    // The small fixture map (world size 2048) as an unpacked level in the user's folder,
    // unless the folder exists; returns the path of its "init.con" as the dialog gives it.
    std::string map(const std::string& folder = "Berlin");
    // The map chosen and confirmed ("OK").
    void inspected(const std::string& folder = "Berlin");
    // ... and "Start" has run.
    void generated();
    // The fixture map packed as the user's archive file with its level under
    // "bf1942/levels/" + level; returns the archive's path as the dialog gives it.
    std::string archive(const std::string& file = "Berlin.rfa", const std::string& level = "Berlin");
    // An archive written byte by byte, stored entries: for names no packer would write.
    std::string rawArchive(const std::string& file, const std::vector<std::pair<std::string, std::string>>& entries);
    // The batch runner's process current folder: an empty folder of the bench.
    void enterEmptyFolder();
};

// Files a failed write or unpacking left behind: the temporary files of the platform
// layer and of the archive tools (".tvtmp-...").
std::vector<std::string> halfWrittenFiles(const std::filesystem::path& root);

}  // namespace tarvelon::testsupport
