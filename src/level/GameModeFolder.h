#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tarvelon::level {

// The game-mode folders of a level in the order their map scripts are taken. Co-op
// levels often have no "Conquest" at all; their scripts are in "SinglePlayer".
inline constexpr std::array<std::string_view, 5> gameModeFolders = {"Conquest", "SinglePlayer", "Coop", "TDM", "Ctf"};

// The two scripts a game-mode folder needs to be taken.
inline constexpr std::string_view soldierSpawnScript = "SoldierSpawns.con";
inline constexpr std::string_view objectSpawnScript = "ObjectSpawns.con";

struct GameModeFolder {
    std::string name;  // as gameModeFolders spells it
    std::string path;  // levelFolder + name + "\"
    bool operator==(const GameModeFolder&) const = default;
};

// The first of gameModeFolders (letter case ignored, as in every path) below levelFolder
// (ending with a separator) that holds both spawn scripts; none when no folder does.
std::optional<GameModeFolder> chooseGameModeFolder(const std::string& levelFolder);

// "Conquest, SinglePlayer, Coop, TDM, Ctf", for messages.
std::string gameModeFolderList();

}  // namespace tarvelon::level
