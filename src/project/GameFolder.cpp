/*
 * Keeps the remembered game folder: restore reads the memory file's first line into gamePath,
 * choose takes the picked file's folder part, and confirm writes the field text back to the file.
 */
#include "project/GameFolder.h"

#include "lines/Text.h"
#include "platform/Files.h"
#include "project/ProgramLayout.h"

namespace tarvelon::project {

std::optional<std::string> restoreGameFolder(MapProject& project)
{
    const std::string path = project.programFolder + layout::memoryFile;
    if (!platform::fileExists(path))
        return std::nullopt;
    project.gamePath = platform::readLines(path).at(0);
    return project.gamePath;
}

std::string chooseGameFolder(MapProject& project, const std::string& pickedFile)
{
    project.gamePath = lines::folderPart(pickedFile);
    return project.gamePath;
}

void confirmGameFolder(const MapProject& project, const std::string& fieldText)
{
    // The field text is written, not gamePath, so the file and gamePath may differ until the next
    // restore.
    platform::writeBytes(project.programFolder + layout::memoryFile, fieldText);
}

}  // namespace tarvelon::project
