#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvelon::check {

// One command line of a script, as the level reader gives it, with its word in lower
// case for the many comparisons of the checks.
struct Command {
    int line = 0;           // 1-based
    std::string word;       // as written, e.g. "AIStrategicArea.addNeighbour"
    std::string lowerWord;  // command words are read without regard to letter case
    std::vector<std::string> args;
};

struct SkippedScriptLine {
    int line = 0;
    std::string reason;
};

// The command lines of a script, comments left out (level::forEachCommand); lines the
// reader skipped go to skipped when given.
std::vector<Command> commandsOf(std::string_view bytes, std::vector<SkippedScriptLine>* skipped = nullptr);

}  // namespace tarvelon::check
