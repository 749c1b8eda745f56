#include "packing/PathmapImport.h"

#include "lines/LineList.h"
#include "platform/Files.h"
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
    return std::find(excludedPathmaps.begin(), excludedPathmaps.end(), name) != excludedPathmaps.end();
}

PathmapImport importPathmaps(project::MapProject& project)
{
    const lines::LineList state = platform::readLines(project.programFolder + project::layout::pathmapStateFile);
    project.mapFolder = state.at(0);
    project.gamePath = state.at(1);
    project.addonArchivePath = state.at(2);
    project.mapName = state.at(3);

    const std::string aiCon = project.mapFolder + "ai.con";
    lines::LineList script = platform::readLines(aiCon);
    if (const auto index = script.indexOf("ai.createallmaps"); index >= 0)
        script.removeAt(std::size_t(index));
    platform::writeLines(aiCon, script);

    const std::string from = pathmapFolder(project);
    const std::string to = project.mapFolder + "Pathfinding\\";
    PathmapImport result;
    result.listed = platform::listFiles(from, "*.raw");
    for (const std::string& name : result.listed)
        if (!isExcludedPathmap(name) && platform::copyFile(from + name, to + name))
            result.copied.push_back(name);
    return result;
}

}  // namespace tarvelon::packing
