/*
 * Turns a tool's argv into a ToolArguments and then into an early end of the run.
 * parseToolArguments walks the arguments once, left to right. Each argument is matched against the
 * caller's ToolOption list, and a matching option's text goes to its apply callback; the remaining
 * arguments are kept as positional texts. finishedEarly then turns a help request or a complaint
 * into output and an exit status.
 */
#include "rfa/ToolArguments.h"

#include "lines/LineList.h"

namespace tarvelon::rfa {

namespace {

bool named(std::string_view argument, const ToolOption& option)
{
    // A value option matches by prefix and needs at least one character after its name. With the
    // name "-i", "-i3" matches, but a bare "-i" does not, so it becomes an unknown option unless
    // another option matches it.
    if (option.takesValue)
        return argument.size() > option.name.size() && argument.starts_with(option.name);
    return option.ignoreCase ? lines::equalsIgnoringCase(argument, option.name) : argument == option.name;
}

}  // namespace

ToolArguments parseToolArguments(std::string_view tool, int argc, const char* const* argv,
                                 const std::vector<ToolOption>& options)
{
    ToolArguments result;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A help request ends the reading at once, so a bad option after it is never reported.
        if (argument == "--help" || argument == "-h" || argument == "/?") {
            result.help = true;
            return result;
        }
        const ToolOption* option = nullptr;
        // The first matching option in list order wins, so the list's order decides between
        // overlapping prefixes.
        for (const ToolOption& candidate : options)
            if (named(argument, candidate)) {
                option = &candidate;
                break;
            }
        if (option) {
            // A value option gets the text after its name ("-i3" gives "3"). A flag option gets
            // the empty view that substr returns at the argument's end.
            if (!option->apply(argument.substr(option->takesValue ? option->name.size() : argument.size()))) {
                // A refused value reports only the complaint, without the usage text.
                result.complaint = std::string(tool) + ": \"" + std::string(argument) + "\" is not "
                    + std::string(option->valueMeaning) + ".\n";
                return result;
            }
        } else if (argument.size() > 1 && argument[0] == '-') {
            result.complaint = std::string(tool) + ": unknown option \"" + std::string(argument) + "\".\n";
            result.complaintNeedsUsage = true;
            return result;
        } else {
            result.positional.emplace_back(argument);
        }
    }
    return result;
}

std::optional<int> finishedEarly(const ToolArguments& arguments, std::string_view usage, std::ostream& out,
                                 std::ostream& err)
{
    if (arguments.help) {
        out << usage;
        return 0;
    }
    if (!arguments.complaint.empty()) {
        err << arguments.complaint << (arguments.complaintNeedsUsage ? usage : std::string_view());
        return 2;
    }
    return std::nullopt;
}

}  // namespace tarvelon::rfa
