#include "check/ScriptCommands.h"

#include "lines/LineList.h"

namespace tarvelon::check {

namespace {

std::vector<std::string> wordsOf(std::string_view line)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

}  // namespace

std::vector<Command> commandsOf(std::string_view bytes)
{
    std::vector<Command> commands;
    const lines::LineList list = lines::LineList::fromBytes(bytes);
    bool inBlockComment = false;
    int number = 0;
    for (const std::string& text : list.lines()) {
        ++number;
        std::vector<std::string> words = wordsOf(text);
        if (words.empty())
            continue;
        const std::string first = lines::lowerAscii(words.front());
        if (inBlockComment) {
            inBlockComment = first != "endrem";
            continue;
        }
        if (first == "beginrem") {
            inBlockComment = true;
            continue;
        }
        if (first == "rem" || first == "endrem")
            continue;
        Command command;
        command.line = number;
        command.word = std::move(words.front());
        command.lowerWord = first;
        command.args.assign(std::make_move_iterator(words.begin() + 1), std::make_move_iterator(words.end()));
        commands.push_back(std::move(command));
    }
    return commands;
}

}  // namespace tarvelon::check
