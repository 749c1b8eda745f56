/*
 * Restores the project's level, addon folder, game path and addon archive from the pathmap state
 * file, checks them against what the first packing wrote, and only then writes them into the
 * project. It then strips the map-building command from ai.con and copies the game's pathmaps into
 * the addon's Pathfinding folder. checkPathmapState is the gate: importPathmaps touches nothing
 * before it passes. Files are written from then on, and a failed copy is collected in the result,
 * not thrown.
 */
#include "packing/PathmapImport.h"

#include "lines/LineList.h"
#include "lines/StepError.h"
#include "lines/Text.h"
#include "packing/NetworkMerge.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "project/BatchLines.h"
#include "project/ProgramLayout.h"

#include <algorithm>
#include <array>

namespace tarvelon::packing {

namespace {

// The game writes these for every level; they are not the level's own pathmaps.
constexpr std::array<std::string_view, 5> excludedPathmaps{
    "Infantry1Level0Map8Bit.raw", "Car4Level0Map8Bit.raw",          "Tank0Level0Map8Bit.raw",
    "Boat2Level0Map8Bit.raw",     "Landingcraft3Level0Map8Bit.raw",
};

}  // namespace

std::string pathmapFolder(const project::MapProject& project)
{
    return project.gamePath + project::layout::levelsFolder + project.mapName + "\\Pathfinding\\";
}

bool isExcludedPathmap(std::string_view name)
{
    // Plain string_view equality, so "infantry1level0map8bit.raw" is not excluded and is copied.
    return std::find(excludedPathmaps.begin(), excludedPathmaps.end(), name) != excludedPathmaps.end();
}

void checkPathmapState(const project::MapProject& restored)
{
    const std::string& program = restored.programFolder;
    const std::string& name = restored.mapName;
    const std::string state = program + project::layout::pathmapStateFile;
    const std::string refused = "The pathmap state file \"" + state + "\" ";
    const std::string again = " Pack the addon for the first time again.";
    // The name is joined into folder and batch paths, so ".", ".." or a separator would point
    // outside the levels folder.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("\\/") != std::string::npos)
        throw StepError(refused + "names no level (\"" + name + "\")." + again);
    const std::string addon = project::layout::addonFolder(program, name);
    // Compared as exact text: a different letter case or a missing final separator is refused too.
    if (restored.addonFolder != addon)
        throw StepError(refused + "names the folder \"" + restored.addonFolder + "\", not the addon folder \"" + addon
                        + "\"." + again);
    const std::string batch = program + project::layout::packBatch;
    std::string expected;
    try {
        // Rebuilds the lines the first packing would have written from these values; only a pack
        // batch equal to them byte for byte ties the state to that packing.
        expected = project::firstPackLines(program, name, restored.addonArchivePath).toBytesWithoutFinalBreak();
    } catch (const StepError& e) {
        throw StepError(refused + "cannot be used: " + e.what() + again);
    }
    if (!platform::fileExists(batch) || platform::readBytes(batch) != expected)
        throw StepError(refused + "does not belong to the first packing that wrote \"" + batch + "\"." + again);
    const std::string archive = restored.addonArchivePath + ".rfa";
    // A missing archive is accepted, since the final packing then has nothing to replace; an
    // existing one must read as holding only this level's files.
    if (platform::fileExists(archive)) {
        try {
            archiveLevelFiles(archive, name);
        } catch (const StepError& e) {
            throw StepError(refused + "names \"" + archive + "\", which is no addon archive of \"" + name
                            + "\": " + e.what());
        }
    } else if (platform::folderExists(archive)) {
        throw StepError(refused + "names \"" + archive + "\", which is a folder." + again);
    }
}

std::string failedPathmapsMessage(const project::MapProject& project, const PathmapImport& import)
{
    if (import.failed.empty())
        return {};
    std::vector<std::string> names;
    for (const std::string& name : import.failed)
        names.push_back(lines::quoted(name));
    return "Could not copy " + lines::joined(names, ", ") + " from \"" + platform::shownPath(pathmapFolder(project))
        + "\" into \"" + platform::shownPath(project.addonFolder + "Pathfinding\\")
        + "\" (the disk may be full). Copy the pathmaps again.";
}

PathmapImport importPathmaps(project::MapProject& project)
{
    const lines::LineList state = platform::readLines(project.programFolder + project::layout::pathmapStateFile);
    // The values go into a separate project first, so a refused state file leaves the caller's
    // project unchanged.
    project::MapProject restored;
    restored.programFolder = project.programFolder;
    restored.addonFolder = state.at(0);
    restored.gamePath = state.at(1);
    restored.addonArchivePath = state.at(2);
    restored.mapName = state.at(3);
    checkPathmapState(restored);
    // Reached only when checkPathmapState has not thrown.
    project.addonFolder = restored.addonFolder;
    project.gamePath = restored.gamePath;
    project.addonArchivePath = restored.addonArchivePath;
    project.mapName = restored.mapName;

    const std::string aiCon = project.addonFolder + "ai.con";
    lines::LineList script = platform::readLines(aiCon);
    // indexOf gives a negative index when no line matches; only the first matching line is
    // removed.
    if (const auto index = script.indexOf("ai.createallmaps"); index >= 0)
        script.removeAt(std::size_t(index));
    // Written back even when no line was removed.
    platform::writeLines(aiCon, script);

    const std::string from = pathmapFolder(project);
    const std::string to = project.addonFolder + "Pathfinding\\";
    PathmapImport result;
    result.listed = platform::listFiles(from, "*.raw");
    for (const std::string& name : result.listed) {
        if (isExcludedPathmap(name))
            continue;
        (platform::copyFile(from + name, to + name) ? result.copied : result.failed).push_back(name);
    }
    return result;
}

}  // namespace tarvelon::packing
