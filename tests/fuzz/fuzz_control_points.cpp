// The control point scripts come with the level, whatever they hold: read them, propose
// areas from them and print the proposal as an areas file, which must read back.

#include "areas/AreaProposal.h"
#include "cli/AreasFile.h"
#include "cli/ProposedAreas.h"
#include "level/ControlPoints.h"

#include "FuzzSupport.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

using namespace tarvelon;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // ControlPoints.con, a NUL, then ControlPointTemplates.con.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Only the first NUL splits the input. With none, everything is placements and the templates
    // are empty; any later NUL stays in the templates text.
    const std::size_t split = bytes.find('\0');
    const std::string_view placements = bytes.substr(0, split);
    const std::string_view templates = split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);
    const level::ControlPoints read
        = level::controlPointsFrom(level::parseScript("p.con", placements), level::parseScript("t.con", templates));

    // Each point read becomes a proposal input named by its display name, or by its template name
    // when that is empty. A name may therefore still be empty, and the name checks below require
    // the proposal to turn it into a one-word name.
    std::vector<areas::ControlPoint> points;
    for (const auto& p : read.points)
        points.push_back({p.displayName.empty() ? p.templateName : p.displayName, p.x, p.z, p.team, p.radius,
                          p.unableToChangeTeam, p.areaValue});
    const areas::Proposal proposal = areas::proposeAreas(points, {2048, 4});
    require(proposal.areas.size() == points.size(), "one area per control point");

    std::set<std::string> names;
    for (const auto& a : proposal.areas) {
        const std::string& name = a.properties.name;
        require(!name.empty()
                    && name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_")
                        == std::string::npos,
                "a name is one word");
        // Letters are lowered through unsigned char, since std::tolower on a negative char is
        // undefined; "CP_a" and "cp_A" then collide in the set.
        std::string lower = name;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        require(names.insert(lower).second, "names are unique without regard to case");
        require(a.second.x - a.first.x == a.second.y - a.first.y && a.second.x > a.first.x, "a square with a size");
    }
    // The round trip uses the same parser as a user's areas file, and nothing catches its error,
    // so a refusal aborts. An empty proposal is not read back, because a file the parser accepts
    // must hold an area.
    if (!proposal.areas.empty()) {
        const auto entries = cli::parseAreasFile(cli::areasFileText(proposal));
        require(entries.size() == proposal.areas.size(), "the areas file reads back");
    }
    return 0;
}
