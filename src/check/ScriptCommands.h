#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvelon::check {

// One command line of a console script as the game runs it: comments left out, words
// split at blanks and tabs.
struct Command {
    int line = 0;           // 1-based
    std::string word;       // as written, e.g. "AIStrategicArea.addNeighbour"
    std::string lowerWord;  // for comparing: command words are read without regard to case
    std::vector<std::string> args;
};

// The command lines of a script. "rem" lines and everything from a "beginrem" line to
// its "endrem" line are comments; nothing here fails on a malformed line.
std::vector<Command> commandsOf(std::string_view bytes);

}  // namespace tarvelon::check
