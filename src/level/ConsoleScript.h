#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Reading a level's console scripts as the game does. Real levels write command words in
// any letter case, indent with blanks and tabs, leave blanks at line ends and comment
// out lines with "rem" and whole blocks with "beginrem" ... "endrem"; every reader of a
// level's content goes through here, so all of them see the same commands.
namespace tarvelon::level {

// Where an item stands: the file as the caller named it, and its line (1 for the first).
struct Place {
    std::string file;
    std::size_t line = 0;
    bool operator==(const Place&) const = default;
};

// A line the reader did not take, and why.
struct SkippedLine {
    Place where;
    std::string text;    // the line as it stands
    std::string reason;  // e.g. "endrem without beginrem"
    bool operator==(const SkippedLine&) const = default;
};

// One command of a script: its word as written and its arguments, split at blanks and
// tabs, none of them empty.
struct Command {
    Place where;
    std::string word;
    std::vector<std::string> arguments;
    bool operator==(const Command&) const = default;
};

struct Script {
    std::string file;
    std::vector<Command> commands;     // in file order, comments left out
    std::vector<SkippedLine> skipped;  // in file order
};

// A command as the scan meets it; the views point into the scanned bytes.
struct CommandView {
    std::size_t line = 0;
    std::string_view word;
    std::string_view argumentText;  // after the word, blanks and tabs around it taken off
    std::string_view text;          // the whole line as it stands
};

// Calls onCommand for every line that is neither empty nor a comment, in file order,
// and onSkipped for a line that a reader should hear of (a stray "endrem", a "beginrem"
// that nothing ends: everything after it is a comment, as in the game). CR, LF and
// CR LF end lines. Never fails.
void forEachCommand(
    std::string_view bytes, const std::function<void(const CommandView&)>& onCommand,
    const std::function<void(std::size_t line, std::string_view text, std::string_view reason)>& onSkipped = {});

// Command words compared as the game compares them: without regard to letter case.
bool isWord(std::string_view word, std::string_view expected);

// Arguments split at blanks and tabs.
std::vector<std::string> splitArguments(std::string_view argumentText);

// The script in bytes, its items placed in file.
Script parseScript(const std::string& file, std::string_view bytes);
// The script at path (StepError "Cannot open file" naming it when it cannot be read).
Script readScript(const std::string& path);

}  // namespace tarvelon::level
