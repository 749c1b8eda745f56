#pragma once

#include "packing/NetworkMerge.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The command line of tarvelon-cli:
//   tarvelon-cli [--program-folder DIR] addon MAP [--ships] [--landing-craft]
//                [--areas AREAS.json] [--game-folder GAMEDIR] [--pack OUT]
//   tarvelon-cli [--program-folder DIR] propose MAP
//   tarvelon-cli [--program-folder DIR] finish
//   tarvelon-cli [--program-folder DIR] merge MAP.rfa ADDON.rfa [--fix-old]
//                [--delete-addon | --backup PATH]
//   tarvelon-cli check PATH [--json]
//   tarvelon-cli picture PATH OUT.png [--layers LIST]
//   tarvelon-cli --help | --version
namespace tarvelon::cli {

class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

enum class Command { Help, Version, Addon, Propose, Finish, Merge, Check, Picture };

// What to do with the addon archive once the merge has joined it, as the window asks it.
using packing::AddonHandling;

// Paths stand as they were typed; the commands make them absolute.
struct Invocation {
    Command command = Command::Help;
    std::optional<std::string> programFolder;

    // addon, propose
    std::string map;  // a ".rfa" archive or a level's "init.con"
    bool ships = false;
    bool landingCraft = false;
    // An areas file, or areasAuto for the areas proposed from the level's control points.
    std::optional<std::string> areasFile;
    std::optional<std::string> gameFolder;
    std::optional<std::string> packTo;

    // merge
    std::string mapArchive;
    std::string addonArchive;
    bool fixOld = false;
    AddonHandling addonHandling = AddonHandling::LetItBe;
    std::string backupPath;

    // check, picture
    std::string checkPath;  // a level or addon folder, a file in it, or an archive
    bool json = false;

    // picture
    std::string pictureFile;          // OUT.png
    std::vector<std::string> layers;  // in the order given: "control-points", "pathmap:Tank0", ...
};

// args without the program name. Throws UsageError naming what is wrong.
Invocation parseCommandLine(const std::vector<std::string>& args);

// The map of "addon" is an archive when its name ends in ".rfa", any letter case.
bool isArchiveName(const std::string& path);
// ... and an unpacked level when its file name is "init.con", any letter case.
bool isInitConName(const std::string& path);

extern const char* const usageText;

// The value of --areas that stands for the proposed areas; "./auto" names a file.
inline constexpr char areasAuto[] = "auto";

}  // namespace tarvelon::cli
