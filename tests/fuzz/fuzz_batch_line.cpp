// The batch runner's line parser: every line of a batch file passes it before anything
// runs. Also the other direction: a value that the batch writers accept must reach the
// runner as exactly one argument, unchanged.

#include "lines/StepError.h"
#include "platform/BatchFile.h"
#include "platform/BatchRunner.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace tarvelon;
using fuzz::require;
using Kind = platform::BatchCommand::Kind;

namespace {

// Whether c, outside double quotes, would make the command interpreter do something else.
bool special(char c)
{
    return c == '&' || c == '|' || c == '<' || c == '>' || c == '^';
}

void checkParse(std::string_view line)
{
    const platform::BatchCommand command = platform::parseBatchLine(line);
    if (command.kind == Kind::Refused) {
        require(!command.problem.empty(), "a refused line says why");
        return;
    }
    require(line.find('%') == std::string_view::npos, "a % is always refused");
    bool quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        require(quoted || !special(c), "a special character outside quotes is refused");
    }
    require(!quoted, "an unclosed quote is refused");
    if (command.kind == Kind::Empty) {
        require(line.find_first_not_of(" \t") == std::string_view::npos, "only a blank line is empty");
        return;
    }
    require(!command.word.empty(), "a command has its first word");
    for (const auto& argument : command.arguments)
        require(argument.find('"') == std::string::npos, "quotes are removed from arguments");
    if (command.kind == Kind::Copy)
        require(command.arguments.size() == 2, "copy has a source and a target");
    if (command.kind == Kind::Delete)
        require(!command.arguments.empty(), "del has a file");
}

void checkRoundTrip(const std::string& value)
{
    std::string argument;
    try {
        argument = platform::batchArgument(value);
    } catch (const StepError&) {
        return;  // refused before any batch file is written
    }
    if (value.empty())
        return;  // an empty value is no argument, as for the interpreter
    const platform::BatchCommand unpack = platform::parseBatchLine("rfaunpack.exe " + argument + " ");
    require(unpack.kind == Kind::Program && unpack.arguments.size() == 1 && unpack.arguments[0] == value,
            "an accepted value reaches the tool as one argument, unchanged");
    if (value.find_first_of("*?") == std::string::npos) {
        const platform::BatchCommand copy = platform::parseBatchLine("copy " + argument + " \"target\"");
        require(copy.kind == Kind::Copy && copy.arguments[0] == value && copy.arguments[1] == "target",
                "an accepted value is copy's source, unchanged");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkParse(text);
    checkRoundTrip(text);
    return 0;
}
