#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The command lines of rfaPack and rfaunpack: options and positional arguments in any
// order, "--help", "-h" or "/?" anywhere for the usage.
namespace tarvelon::rfa {

struct ToolOption {
    std::string_view name;  // with its dashes: "-compress", "--list", "-i"
    bool ignoreCase = false;
    // An option with a value takes it straight after its name ("-i3"); apply gets it,
    // or an empty text, and says whether it fits.
    bool takesValue = false;
    std::string_view valueMeaning;  // "an entry number", for the complaint
    std::function<bool(std::string_view value)> apply;
};

struct ToolArguments {
    bool help = false;
    std::vector<std::string> positional;
    // Why the arguments are wrong, "<tool>: ..." and a line end; empty when they are not.
    std::string complaint;
    bool complaintNeedsUsage = false;  // the usage text belongs after the complaint
};

// Reads the arguments in order, stopping at the first help request or wrong option;
// any other argument that starts with "-" (except "-" itself) is unknown.
ToolArguments parseToolArguments(std::string_view tool, int argc, const char* const* argv,
                                 const std::vector<ToolOption>& options);

// Where the arguments end the run before any work: the usage on out for a help request
// (status 0), or the complaint on err (status 2); nothing when the tool goes on.
std::optional<int> finishedEarly(const ToolArguments& arguments, std::string_view usage, std::ostream& out,
                                 std::ostream& err);

}  // namespace tarvelon::rfa
