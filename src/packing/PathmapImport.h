#pragma once

#include "project/MapProject.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvelon::packing {

// gamePath + "bf1942\levels\" + mapName + "\Pathfinding\": where the game writes the
// level's pathmaps.
std::string pathmapFolder(const project::MapProject& project);

// The five pathmaps that are never copied; letter case counts.
bool isExcludedPathmap(std::string_view name);

struct PathmapImport {
    std::vector<std::string> listed;  // "*.raw" of the pathmap folder, sorted by name
    std::vector<std::string> copied;  // those copied into the addon
    std::vector<std::string> failed;  // those that could not be copied (a full disk)
};

// The state file names the folder the import writes into and the archive the final
// packing replaces, so it is taken only as the first packing left it: mapName a plain
// level name, addonFolder its addon folder below programFolder + "bf1942\levels\", and
// addonArchivePath the one that "pack.bat" (written by the same first packing) copies
// to, where an archive of that level or nothing lies. StepError naming the file
// otherwise.
void checkPathmapState(const project::MapProject& restored);

// A message naming the pathmaps that could not be copied; empty when there are none.
std::string failedPathmapsMessage(const project::MapProject& project, const PathmapImport& import);

// The pathmap import, for a new run after the game has made the pathmaps:
// 1. addonFolder, gamePath, addonArchivePath and mapName from "temp\pathf.tvl" (a line
//    the file lacks gives empty text); StepError, nothing changed, if it cannot be read
//    or fails checkPathmapState.
// 2. Removes the first line of addonFolder + "ai.con" that equals "ai.createallmaps"
//    (letter case ignored, blanks counting) and writes the file back in any case.
// 3. Lists the pathmap folder's "*.raw" files (StepError if the folder cannot be read:
//    nothing is copied, ai.con is already written) and copies each, except the five
//    names, into addonFolder + "Pathfinding\", replacing files; a failed copy is listed in
//    failed and the others go on.
PathmapImport importPathmaps(project::MapProject& project);

}  // namespace tarvelon::packing
