/*
 * Collects a script's command lines through level::forEachCommand, which calls back once for each
 * command and once for each skipped line; each command keeps its line, its word as written and
 * lower-cased, and its split arguments.
 */
#include "check/ScriptCommands.h"

#include "level/ConsoleScript.h"
#include "lines/LineList.h"

namespace tarvelon::check {

std::vector<Command> commandsOf(std::string_view bytes, std::vector<SkippedScriptLine>* skipped)
{
    std::vector<Command> commands;
    level::forEachCommand(
        bytes,
        [&](const level::CommandView& c) {
            commands.push_back(Command{int(c.line), std::string(c.word), lines::lowerAscii(c.word),
                                       level::splitArguments(c.argumentText)});
        },
        [&](std::size_t line, std::string_view, std::string_view reason) {
            // Skipped lines are dropped unless the caller passed a list to collect them.
            if (skipped)
                skipped->push_back(SkippedScriptLine{int(line), std::string(reason)});
        });
    return commands;
}

}  // namespace tarvelon::check
