/*
 * Builds a map's bot addon step by step. It picks the level's game-mode folder that holds both
 * spawn scripts and creates the addon folder tree. It then writes the main AI script, the state
 * file, the game-type wiring, copies of the map scripts and AI templates, the pathfinding script
 * and an empty strategic-areas script. The helpers in the anonymous namespace only compose the
 * error for a level without map scripts and the notices returned in GenerationResult. A failing
 * platform call ends the run at that step.
 */
#include "generate/GenerateAddon.h"

#include "generate/MainAiScript.h"
#include "generate/PathfindingScript.h"
#include "generate/ScriptEditor.h"
#include "generate/WiringScripts.h"
#include "level/GameModeFolder.h"
#include "lines/StepError.h"
#include "lines/Text.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "project/ProgramLayout.h"

namespace tarvelon::generate {

namespace {

std::string quotedShownPath(const std::string& path)
{
    return lines::quoted(platform::shownPath(path));
}

std::string count(std::size_t n, const char* one, const char* many)
{
    // Chooses the singular only for exactly one. n = 1 gives "1 position line was"; n = 3 gives "3
    // position lines were".
    return lines::formatInt(std::int64_t(n)) + " " + (n == 1 ? one : many);
}

// A line of the level as a message shows it: a hostile file may hold anything.
std::string shownLine(std::string_view text)
{
    // Leading blanks and tabs are dropped, and at most 100 bytes are kept. Control bytes and DEL
    // become '?', then trailing spaces go. A cut line gets "...", so a 150-byte line shows its
    // first 100 bytes plus "...". A trailing tab shows as '?', since only spaces are trimmed.
    constexpr std::size_t longest = 100;
    const auto first = text.find_first_not_of(" \t");
    text = first == std::string_view::npos ? std::string_view() : text.substr(first);
    std::string shown;
    for (const char c : text.substr(0, longest))
        shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    while (!shown.empty() && shown.back() == ' ')
        shown.pop_back();
    return text.size() > longest ? shown + "..." : shown;
}

std::string beyondLimitNotice(const std::string& path, std::size_t beyondLimit)
{
    const std::string limit = lines::formatInt(std::int64_t(maxSpawnPoints));
    return quotedShownPath(path) + " has more than " + limit + " spawn points; only the first " + limit
        + " were used, the other " + lines::formatInt(std::int64_t(beyondLimit)) + " were left out.";
}

std::string leftOutNotice(const std::string& path, const std::vector<level::SkippedLine>& leftOut)
{
    // Only called when leftOut is not empty (see the check before the call). Just the first
    // skipped line is quoted, with the total count.
    const level::SkippedLine& first = leftOut.front();
    return quotedShownPath(path) + ": " + count(leftOut.size(), "position line was", "position lines were")
        + " left out, the game cannot place them (" + first.reason + "). The first is line "
        + lines::formatInt(std::int64_t(first.where.line)) + ": " + shownLine(first.text);
}

std::string noMapScriptsMessage(const std::string& mapName, const std::string& levelFolder)
{
    return "The level \"" + mapName + "\" has no map scripts: none of its folders " + level::gameModeFolderList()
        + " in " + quotedShownPath(levelFolder) + " holds both " + std::string(level::soldierSpawnScript) + " and "
        + std::string(level::objectSpawnScript) + ".";
}

std::string gameModeNotice(const level::GameModeFolder& folder)
{
    return "The map scripts come from the level's \"" + folder.name + "\" folder (" + quotedShownPath(folder.path)
        + "): no folder before it in " + level::gameModeFolderList() + " holds both "
        + std::string(level::soldierSpawnScript) + " and " + std::string(level::objectSpawnScript) + ".";
}

}  // namespace

GenerationResult generateAddonScripts(const project::MapProject& project, bool ships, bool landingCraft)
{
    const std::string levels = project.programFolder + project::layout::levelsFolder;
    const std::string addon = project::layout::addonFolder(project.programFolder, project.mapName);
    const std::string& levelFolder = project.levelFolder;
    // The levels folder must exist before anything is chosen or written.
    platform::requireFolder(levels);

    // Co-op levels keep their map scripts in another game mode's folder. A level without
    // any gets no addon at all rather than one whose bots have nowhere to go.
    const auto gameMode = level::chooseGameModeFolder(levelFolder);
    // Thrown before any folder is made, so a level without map scripts leaves nothing behind.
    if (!gameMode)
        throw StepError(noMapScriptsMessage(project.mapName, levelFolder));

    platform::createFolder(levels + project::layout::addonName(project.mapName));
    // The addon path comes from the program folder and map name. requireFolder confirms it exists
    // before the subfolders and files go in.
    platform::requireFolder(addon);
    for (const char* folder : {"GameTypes", "AI", "SinglePlayer", "Pathfinding"})
        platform::createFolder(addon + folder);

    writeMainAiScript(project.worldSize, addon + "ai.con");
    // The state file holds two lines: the world size and the addon folder path.
    platform::writeLines(project.programFolder + project::layout::statsFile,
                         {lines::formatInt(project.worldSize), addon});
    writeGameTypeScripts(addon);
    copyMapScripts(gameMode->path, addon);
    // An empty templatesFolder falls back to the program folder's templates folder.
    copyAiTemplates(project.templatesFolder.empty() ? project.programFolder + project::layout::templatesFolder
                                                    : project.templatesFolder,
                    addon);

    // The level's own spawn scripts, of which the addon now holds copies: a script that
    // cannot be read, and a line left out, is named where the map maker can mend it.
    const std::string soldierScript = gameMode->path + std::string(level::soldierSpawnScript);
    // Spawn points are read from the level's own scripts in the chosen game-mode folder, not from
    // the addon's copies.
    const SpawnPoints soldiers = extractSpawnPoints(soldierScript);
    const std::string objectScript = gameMode->path + std::string(level::objectSpawnScript);
    const SpawnPoints objects = extractSpawnPoints(objectScript);
    writePathfindingScript(addon + "AIPathFinding.con", soldiers.points, objects.points, ships, landingCraft);

    GenerationResult result;
    result.addonFolder = addon;
    result.editorEntries = scriptEditorEntries();
    // The folder notice appears only when the chosen folder is not the first in gameModeFolders.
    if (gameMode->name != level::gameModeFolders.front())
        result.notices.push_back(gameModeNotice(*gameMode));
    // Notices come in a fixed order: soldier script before object script, and for each, left-out
    // lines before the over-limit count.
    for (const auto* spawns : {&soldiers, &objects}) {
        // The script path is chosen by comparing addresses, since the loop only holds pointers.
        const std::string& path = spawns == &soldiers ? soldierScript : objectScript;
        if (!spawns->leftOut.empty())
            result.notices.push_back(leftOutNotice(path, spawns->leftOut));
        if (spawns->beyondLimit > 0)
            result.notices.push_back(beyondLimitNotice(path, spawns->beyondLimit));
    }

    // ai.con runs this script, so it must exist; the area editor fills it later.
    platform::writeBytes(addon + "AI\\StrategicAreas.con", "");
    return result;
}

}  // namespace tarvelon::generate
