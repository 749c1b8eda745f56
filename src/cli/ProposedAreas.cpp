/*
 * Turns an area proposal into areas-file text and into AreaEntry values. The text is a JSON array
 * built by string concatenation, so field order and line layout stay fixed. Local helpers quote
 * strings through nlohmann::json, write coordinate pairs and booleans, and turn a side into its
 * number. Both public functions walk proposal.areas in order and share no state.
 */
#include "cli/ProposedAreas.h"

#include "lines/Text.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace tarvelon::cli {

namespace {

std::string text(const std::string& s)
{
    // Indent -1 gives compact output on one line. ensure_ascii false keeps non-ASCII characters as
    // they are. The replace handler writes invalid UTF-8 bytes as U+FFFD instead of throwing.
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string pair(std::int64_t x, std::int64_t y)
{
    return "[" + lines::formatInt(x) + ", " + lines::formatInt(y) + "]";
}

const char* flag(bool value)
{
    return value ? "true" : "false";
}

// A proposal always chooses a side; none would be written as neutral.
int sideNumber(areas::Side side)
{
    const areas::SideChoice* choice = areas::sideChoice(side);
    return choice ? choice->number : areas::sideChoice(areas::Side::Neutral)->number;
}

}  // namespace

std::string areasFileText(const areas::Proposal& proposal)
{
    // An empty proposal gives empty text, not "[\n]\n".
    if (proposal.areas.empty())
        return {};
    std::string out = "[\n";
    for (std::size_t i = 0; i < proposal.areas.size(); ++i) {
        const areas::ProposedArea& a = proposal.areas[i];
        const areas::AreaProperties& p = a.properties;
        std::vector<std::string> kinds;
        // Each area kind whose member flag (reached through a pointer to member) is set adds its
        // quoted fileWord, in areaKinds order.
        for (const areas::AreaKind& kind : areas::areaKinds)
            if (p.*kind.ticked)
                kinds.push_back(lines::quoted(kind.fileWord));
        std::string vehicles;
        for (const areas::VehicleKind& v : areas::vehicleKinds)
            vehicles += std::string(", \"") + v.fileField + "\": " + flag(p.*v.allowed);
        std::vector<std::string> neighbours;
        for (const std::string& n : a.neighbours)
            neighbours.push_back(text(n));
        out += "  {\"name\": " + text(p.name) + ", \"first\": " + pair(a.first.x, a.first.y)
            + ", \"second\": " + pair(a.second.x, a.second.y) + ",\n";
        // priorityText is inserted unquoted, as its text stands.
        out += "   \"priority\": " + p.priorityText + vehicles + ", \"kinds\": [" + lines::joined(kinds, ", ")
            + "], \"side\": " + std::to_string(sideNumber(p.side)) + ",\n   ";
        // Without an order position the key is left out entirely rather than written as null.
        if (p.orderPosition)
            out += "\"orderPosition\": " + pair(std::int64_t(p.orderPosition->x), std::int64_t(p.orderPosition->y))
                + ", ";
        // Every object but the last gets a comma. For three areas, i = 0 and 1 get "," and i = 2
        // gets none.
        out += "\"neighbours\": [" + lines::joined(neighbours, ", ") + "]}" + (i + 1 < proposal.areas.size() ? "," : "")
            + "\n";
    }
    return out + "]\n";
}

std::vector<AreaEntry> areaEntriesFrom(const areas::Proposal& proposal)
{
    std::vector<AreaEntry> entries;
    for (const areas::ProposedArea& a : proposal.areas)
        entries.push_back({a.first, a.second, a.properties, a.neighbours});
    return entries;
}

}  // namespace tarvelon::cli
