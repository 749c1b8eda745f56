/*
 * Turns a level's control points into proposed areas: each becomes a square of whole pixels around
 * its mapped centre, with a unique script-safe name, a priority, a side, kinds and an order
 * position, and the squares' world centres are then linked by proposeNeighbours.
 */
#include "areas/AreaProposal.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tarvelon::areas {

namespace {

constexpr double orderReach = 1e9;

// Far-off or broken positions still give corners the editor takes.
std::int32_t pixelOf(double value)
{
    // Values at or below minus half of pointReach clamp to that bound, and those above half clamp
    // to plus it; the negated test also catches NaN.
    const double reach = pointReach / 2;
    if (!(value > -reach))
        return value < 0 ? std::int32_t(-reach) : 0;  // NaN lands on 0
    if (value > reach)
        return std::int32_t(reach);
    return std::int32_t(std::lround(value));
}

std::int32_t priorityOf(double areaValue)
{
    // NaN and anything under 0.5 take defaultPriority; otherwise the value is capped and rounded,
    // so 0.4 gives 100, 42.6 gives 43 and 350 gives 200.
    if (!(areaValue >= 0.5))
        return defaultPriority;
    return std::int32_t(std::lround(std::min(areaValue, double(maxPriority))));
}

// A control point's team is a side's number; any other is nobody's.
Side sideOf(std::int32_t team)
{
    const SideChoice* choice = sideNumbered(team);
    return choice ? choice->side : Side::Neutral;
}

double squaredDistance(const Position& a, const Position& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

std::string areaNameFrom(std::string_view text)
{
    std::string name;
    bool gap = false;
    // A non-word character only marks a gap, and the "_" goes in before the next word character
    // once a name exists, so "Hill 402 (north)" gives Hill_402_north.
    for (const char c : text) {
        const bool word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!word) {
            gap = true;
            continue;
        }
        if (gap && !name.empty() && name.back() != '_')
            name += '_';
        gap = false;
        name += c;
    }
    return name.empty() ? "Area" : name;
}

std::vector<std::vector<std::size_t>> proposeNeighbours(const std::vector<Position>& positions)
{
    const std::size_t n = positions.size();
    std::vector<std::vector<std::size_t>> links(n);
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = a + 1; b < n; ++b) {
            const double ab = squaredDistance(positions[a], positions[b]);
            bool blocked = false;
            // A pair is blocked when a third position is nearer to both ends than they are to each
            // other: for points at 0, 1 and 2 on a line, 1 blocks 0 and 2, which leaves the links
            // 0-1 and 1-2.
            for (std::size_t c = 0; c < n && !blocked; ++c)
                blocked = c != a && c != b
                    && std::max(squaredDistance(positions[a], positions[c]),
                                squaredDistance(positions[b], positions[c]))
                        < ab;
            if (!blocked) {
                links[a].push_back(b);
                links[b].push_back(a);
            }
        }
    for (auto& list : links)
        std::sort(list.begin(), list.end());
    return links;
}

Proposal proposeAreas(const std::vector<ControlPoint>& points, WorldMapping mapping,
                      const std::vector<std::string>& takenNames)
{
    Proposal proposal;
    if (points.empty()) {
        proposal.message = noControlPoints;
        return proposal;
    }
    const double scale = mapping.mapScale;
    // With mapScale 4 the pixel bounds are ceil(10/4) = 3 and floor(200/4) = 50; the maxima keep
    // at least one pixel and stop the upper bound from falling under the lower one.
    const std::int32_t fewestPixels = std::max(1, std::int32_t(std::ceil(minHalfSize / scale)));
    const std::int32_t mostPixels = std::max(fewestPixels, std::int32_t(std::floor(maxHalfSize / scale)));

    std::set<std::string> taken;  // lower case: the console reads names in any case
    for (const std::string& name : takenNames)
        taken.insert(lines::lowerAscii(name));
    std::vector<Position> positions;
    for (const ControlPoint& point : points) {
        ProposedArea area;
        AreaProperties& p = area.properties;
        const std::string base = areaNameFrom(point.name);
        p.name = base;
        // The set holds lower-cased names, so a clash in any case makes the loop try Hill_2,
        // Hill_3 and so on; each new name is inserted as well, so points that share a name also
        // end up different.
        for (int suffix = 2; !taken.insert(lines::lowerAscii(p.name)).second; ++suffix)
            p.name = base + "_" + std::to_string(suffix);

        const double radius = std::isfinite(point.radius) ? point.radius : 0;
        const double halfSize = std::clamp(radius, minHalfSize, maxHalfSize);
        // A non-finite radius counts as 0; with scale 4, radius 30 gives lround(7.5) = 8 pixels,
        // and radius 0 gives minHalfSize's 3.
        const std::int32_t half = std::clamp(std::int32_t(std::lround(halfSize / scale)), fewestPixels, mostPixels);
        const Pixel centre{pixelOf(mapping.pixelX(point.x)), pixelOf(mapping.pixelY(point.y))};
        area.first = {centre.x - half, centre.y - half};
        area.second = {centre.x + half, centre.y + half};

        p.priorityText = std::to_string(priorityOf(point.areaValue));
        p.side = sideOf(point.team);
        p.lightVehicles = true;
        p.heavyVehicles = true;
        p.controlPoint = true;
        p.base = point.unableToChangeTeam;
        // Whole world units in 32 bits, as the editor writes every position.
        const auto order = [](double at, double fallback) {
            return std::isfinite(at) ? std::round(std::clamp(at, -orderReach, orderReach)) : fallback;
        };
        p.orderPosition = Position{order(point.x, mapping.worldX(centre.x)), order(point.y, mapping.worldY(centre.y))};
        positions.push_back({mapping.worldX(centre.x), mapping.worldY(centre.y)});
        proposal.areas.push_back(std::move(area));
    }

    const auto links = proposeNeighbours(positions);
    for (std::size_t i = 0; i < links.size(); ++i)
        for (const std::size_t j : links[i])
            proposal.areas[i].neighbours.push_back(proposal.areas[j].properties.name);
    return proposal;
}

}  // namespace tarvelon::areas
