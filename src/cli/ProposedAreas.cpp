#include "cli/ProposedAreas.h"

#include "lines/Text.h"

#include <nlohmann/json.hpp>

namespace tarvelon::cli {

namespace {

std::string text(const std::string& s)
{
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

int sideNumber(areas::Side side)
{
    switch (side) {
    case areas::Side::Team1: return 1;
    case areas::Side::Team2: return 2;
    default: return 0;
    }
}

}  // namespace

std::string areasFileText(const areas::Proposal& proposal)
{
    if (proposal.areas.empty())
        return {};
    std::string out = "[\n";
    for (std::size_t i = 0; i < proposal.areas.size(); ++i) {
        const areas::ProposedArea& a = proposal.areas[i];
        std::string kinds;
        if (a.base)
            kinds += "\"Base\"";
        if (a.controlPoint)
            kinds += std::string(kinds.empty() ? "" : ", ") + "\"ControlPoint\"";
        std::string neighbours;
        for (const std::string& n : a.neighbours)
            neighbours += (neighbours.empty() ? "" : ", ") + text(n);
        out += "  {\"name\": " + text(a.name) + ", \"first\": " + pair(a.first.x, a.first.y)
            + ", \"second\": " + pair(a.second.x, a.second.y) + ",\n";
        out += "   \"priority\": " + lines::formatInt(a.priority) + ", \"light\": " + flag(a.lightVehicles)
            + ", \"heavy\": " + flag(a.heavyVehicles) + ", \"kinds\": [" + kinds
            + "], \"side\": " + std::to_string(sideNumber(a.side)) + ",\n";
        out += "   \"orderPosition\": " + pair(std::int64_t(a.orderX), std::int64_t(a.orderY)) + ", \"neighbours\": ["
            + neighbours + "]}" + (i + 1 < proposal.areas.size() ? "," : "") + "\n";
    }
    return out + "]\n";
}

}  // namespace tarvelon::cli
