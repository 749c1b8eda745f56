#pragma once

#include "project/MapProject.h"

#include <optional>
#include <string>

// The remembered game folder: "memory.tvl" below the program folder.
namespace tarvelon::project {

// Start-up restore: the first line of "memory.tvl" when the file exists (any line end;
// an empty file gives an empty text), also stored as gamePath; nothing when it does
// not exist. A file that exists but cannot be read throws StepError.
std::optional<std::string> restoreGameFolder(MapProject& project);

// Picking the game's program: the folder part of the picked file becomes the game folder.
// Returns the new text of the game folder field.
std::string chooseGameFolder(MapProject& project, const std::string& pickedFile);

// Confirming the game folder field: writes its text unchanged, without a line break, replacing the
// file. gamePath is not changed.
void confirmGameFolder(const MapProject& project, const std::string& fieldText);

}  // namespace tarvelon::project
