#pragma once

#include <string>
#include <string_view>
#include <vector>

// The script editor: a fixed list of the addon's scripts; an entry's file is
// addonFolder + entry text, joined as they stand.
namespace tarvelon::generate {

// The 19 entries, in list order, spelled as the list shows them ("AI.con" opens
// "ai.con"; the platform layer resolves the letter case).
const std::vector<std::string>& scriptEditorEntries();

// The file's text for the text box, every line break (CR, LF, CR LF) as "\n".
// StepError "Cannot open file" naming the file when it cannot be read.
std::string loadScriptText(const std::string& addonFolder, const std::string& entry);

// Writes text to the entry's file, every line break as CR LF, nothing added or removed
// at the end. StepError "Cannot create file" when it cannot be written (file unchanged).
void saveScriptText(const std::string& addonFolder, const std::string& entry, std::string_view text);

// The entry at the list's selected index; StepError "List index out of bounds (N)."
// when nothing (-1) or no valid entry is selected.
const std::string& selectedEntry(const std::vector<std::string>& entries, int selectedIndex);

// Opening and saving the selected script, with the list's selection as the window has it.
// A save without a valid selection throws before anything is written.
std::string loadScriptText(const std::string& addonFolder, const std::vector<std::string>& entries, int selectedIndex);
void saveScriptText(const std::string& addonFolder, const std::vector<std::string>& entries, int selectedIndex,
                    std::string_view text);

}  // namespace tarvelon::generate
