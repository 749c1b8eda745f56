/*
 * Picks the game-mode folder below a level folder whose spawn scripts are read. It tries
 * gameModeFolders in their fixed order, stops at the first that holds both scripts, and joins the
 * same list for messages.
 */
#include "level/GameModeFolder.h"

#include "platform/Files.h"

namespace tarvelon::level {

std::optional<GameModeFolder> chooseGameModeFolder(const std::string& levelFolder)
{
    for (const std::string_view name : gameModeFolders) {
        const std::string path = levelFolder + std::string(name) + "\\";
        if (platform::fileExists(path + std::string(soldierSpawnScript))
            && platform::fileExists(path + std::string(objectSpawnScript)))
            return GameModeFolder{std::string(name), path};
    }
    return std::nullopt;
}

std::string gameModeFolderList()
{
    std::string list;
    for (const std::string_view name : gameModeFolders) {
        if (!list.empty())
            list += ", ";
        list += name;
    }
    return list;
}

}  // namespace tarvelon::level
