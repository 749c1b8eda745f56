// The bot check reads levels from the internet, whatever their scripts hold. The input
// is split at zero bytes into the scripts of a small addon.

#include "check/CheckLevel.h"
#include "check/ReportFormat.h"

#include "FuzzSupport.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

using namespace tarvelon;
using fuzz::require;

// Each zero byte ends one script, and the scripts are filled in the order of the names below. Once
// no zero is left, the rest of the input becomes the last script filled and the later names stay
// out of the map. For example, "a\0b" gives ai.con "a", AIPathFinding.con "b" and no other file.
// Anything after the seventh zero is ignored.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const char* const names[] = {
        "ai.con",          "AIPathFinding.con",          "AI/StrategicAreas.con",
        "AI/strategies.con", "Conquest/ControlPoints.con", "Conquest/ControlPointTemplates.con",
        "Init/Terrain.con",
    };
    std::map<std::string, std::string> files;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (const char* name : names) {
        const std::size_t zero = rest.find('\0');
        files[name] = std::string(rest.substr(0, zero));
        if (zero == std::string_view::npos)
            break;
        rest.remove_prefix(zero + 1);
    }
    const check::Report report = check::checkLevel(check::LevelFiles::fromMemory(files), "fuzz");
    for (const check::Finding& f : report.findings) {
        require(f.line >= 0, "lines count from 1, 0 for a whole file");
        require(!f.text.empty() && f.text.find_first_of("\r\n") == std::string::npos, "a finding is one line");
    }
    const std::string text = check::reportText(report);
    require(!text.empty(), "the text report always has its counts");
    // nlohmann::json::parse throws on malformed text, and nothing catches it, so invalid JSON ends
    // the run as a crash that libFuzzer keeps.
    const auto json = nlohmann::json::parse(check::reportJson(report));
    require(json["findings"].size() == report.findings.size(), "the JSON report holds every finding");
    return 0;
}
