/*
 * Backs the script editor with a fixed list of entries. It loads an entry's file with every line
 * break turned into "\n" for the text box and saves text back with CR LF breaks. The index
 * overloads go through selectedEntry, so a bad selection throws before any file is read or
 * written.
 */
#include "generate/ScriptEditor.h"

#include "lines/LineList.h"
#include "lines/StepError.h"
#include "lines/Text.h"
#include "platform/Files.h"

namespace tarvelon::generate {

const std::vector<std::string>& scriptEditorEntries()
{
    // A function-local static is built once on first call, and the returned reference stays valid
    // for the rest of the run.
    static const std::vector<std::string> entries = {
        "AI.con",
        "AIPathfinding.con",
        "COOP.con",
        "SinglePlayerAllied.con",
        "SinglePlayerAxis.con",
        "AI/Conditions.con",
        "AI/Prerequisites.con",
        "AI/Strategies.con",
        "AI/StrategicAreas.con",
        "GameTypes/COOP.con",
        "Singleplayer/Bots.con",
        "Singleplayer/ControlPoints.con",
        "Singleplayer/ControlpointTemplates.con",
        "Singleplayer/ObjectSpawns.con",
        "Singleplayer/ObjectSpawnTemplates.con",
        "Singleplayer/SoldierSpawns.con",
        "Singleplayer/SoldierSpawnTemplates.con",
        "Singleplayer/SpawnPointManagerSettings.con",
        "Singleplayer/Skirmish.con",
    };
    return entries;
}

std::string loadScriptText(const std::string& addonFolder, const std::string& entry)
{
    const std::string bytes = platform::readBytes(addonFolder + entry);
    std::string text;
    text.reserve(bytes.size());
    // A CR becomes "\n", and an LF right after it is skipped. CR LF and a lone CR each give one
    // "\n", and a lone LF is copied. So "a\r\nb\rc\n" becomes "a\nb\nc\n".
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            text += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            text += bytes[i];
        }
    }
    return text;
}

void saveScriptText(const std::string& addonFolder, const std::string& entry, std::string_view text)
{
    platform::writeBytes(addonFolder + entry, lines::withCrLf(text));
}

const std::string& selectedEntry(const std::vector<std::string>& entries, int selectedIndex)
{
    // Both -1 (no selection) and any index at or past the end throw. The message carries the index
    // as given, for example "(-1)".
    if (selectedIndex < 0 || std::size_t(selectedIndex) >= entries.size())
        throw StepError("List index out of bounds (" + lines::formatInt(selectedIndex) + ").");
    return entries[std::size_t(selectedIndex)];
}

std::string loadScriptText(const std::string& addonFolder, const std::vector<std::string>& entries, int selectedIndex)
{
    return loadScriptText(addonFolder, selectedEntry(entries, selectedIndex));
}

void saveScriptText(const std::string& addonFolder, const std::vector<std::string>& entries, int selectedIndex,
                    std::string_view text)
{
    saveScriptText(addonFolder, selectedEntry(entries, selectedIndex), text);
}

}  // namespace tarvelon::generate
