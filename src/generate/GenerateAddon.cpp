#include "generate/GenerateAddon.h"

#include "generate/MainAiScript.h"
#include "generate/PathfindingScript.h"
#include "generate/ScriptEditor.h"
#include "generate/WiringScripts.h"
#include "lines/Text.h"
#include "platform/Files.h"
#include "project/ProgramLayout.h"

namespace tarvelon::generate {

namespace {

std::string leftOutNotice(const std::string& path, std::size_t leftOut)
{
    const std::string limit = lines::formatInt(std::int64_t(maxSpawnPoints));
    return "\"" + path + "\" has more than " + limit + " spawn points; only the first " + limit
        + " were used, the other " + lines::formatInt(std::int64_t(leftOut)) + " were left out.";
}

}  // namespace

GenerationResult generateAddonScripts(project::MapProject& project, bool ships, bool landingCraft)
{
    const std::string levels = project.programFolder + project::layout::levelsFolder;
    const std::string addon = project::layout::addonFolder(project.programFolder, project.mapName);

    // After a run that stopped early mapFolder already names the addon; taking it as
    // the source would lose the map's own scripts.
    const bool retryAfterStop = project.mapFolder == addon && !project.sourceMapFolder.empty();
    if (!retryAfterStop)
        project.sourceMapFolder = project.mapFolder;
    project.mapFolder = addon;

    platform::enterFolder(levels);
    platform::createFolder(levels + project.mapName + "_001");
    platform::enterFolder(project.mapFolder);
    for (const char* folder : {"GameTypes", "AI", "SinglePlayer", "Pathfinding"})
        platform::createFolder(project.mapFolder + folder);

    writeMainAiScript(project.worldSize, project.mapFolder + "ai.con");
    platform::writeLines(project.programFolder + project::layout::statsFile,
                         {lines::formatInt(project.worldSize), project.mapFolder});
    writeGameTypeScripts(project.mapFolder);
    copyMapScripts(project.sourceMapFolder, project.mapFolder);
    copyAiTemplates(project.programFolder, project.mapFolder);

    const std::string soldierScript = project.mapFolder + "singleplayer/soldierspawns.con";
    const SpawnPoints soldiers = extractSpawnPoints(soldierScript);
    const std::string objectScript = project.mapFolder + "singleplayer/ObjectSpawns.con";
    const SpawnPoints objects = extractSpawnPoints(objectScript);
    writePathfindingScript(project.mapFolder + "AIPathFinding.con", soldiers.points, objects.points, ships,
                           landingCraft);

    GenerationResult result;
    result.editorEntries = scriptEditorEntries();
    if (soldiers.leftOut > 0)
        result.notices.push_back(leftOutNotice(soldierScript, soldiers.leftOut));
    if (objects.leftOut > 0)
        result.notices.push_back(leftOutNotice(objectScript, objects.leftOut));

    // ai.con runs this script, so it must exist; the area editor fills it later.
    platform::writeBytes(project.mapFolder + "AI\\StrategicAreas.con", "");
    return result;
}

}  // namespace tarvelon::generate
