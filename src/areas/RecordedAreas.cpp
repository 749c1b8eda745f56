/*
 * Keeps the recorded areas in order, with m_visited counting those at the front that the walk has
 * already visited. After each change rebuild regenerates every derived list from m_areas: the
 * entries and create lines for all areas, and the pending names, flag and order blocks and side
 * lines for the unvisited ones. Edits reach only pending areas, and takeFirst moves the walk on by
 * one.
 */
#include "areas/RecordedAreas.h"

#include "lines/StepError.h"
#include "lines/Text.h"

#include <algorithm>

namespace tarvelon::areas {

namespace {

// A count, then that many lines.
void appendBlock(lines::LineList& list, const lines::LineList& block)
{
    // A block of two lines becomes three: "2", then both lines.
    list.append(lines::formatInt(std::int64_t(block.count())));
    list.append(block);
}

lines::LineList flagLines(const AreaProperties& in)
{
    lines::LineList out;
    for (const AreaKind& kind : areaKinds)
        if (in.*kind.ticked)
            out.append(std::string("aiStrategicArea.addObjectTypeFlag ") + kind.engineWord);
    return out;
}

lines::LineList orderLines(const WorldArea& area, const AreaProperties& in)
{
    // Without an order position the centre less 10 is used, so centre 300/400 gives 290/390;
    // infantry always gets a line, and each allowed vehicle kind gets another with the same
    // position.
    const Position at = in.orderPosition.value_or(Position{area.centerX - 10, area.centerY - 10});
    const std::string position = lines::formatFloat(at.x) + "/" + lines::formatFloat(at.y);
    lines::LineList out;
    out.append("AIStrategicArea.setOrderPosition Infantry " + position);
    for (const VehicleKind& vehicles : vehicleKinds)
        if (in.*vehicles.allowed)
            out.append(std::string("AIStrategicArea.setOrderPosition ") + vehicles.searchType + " " + position);
    return out;
}

std::string sideLine(Side side)
{
    const SideChoice* choice = sideChoice(side);
    // Side::None gives an empty line; checked rejects that side, so recorded areas always have
    // one.
    return choice ? "aiStrategicArea.setSide " + lines::formatInt(choice->number) : std::string();
}

}  // namespace

RecordedArea RecordedAreas::checked(const WorldArea& area, const AreaProperties& in) const
{
    if (in.name.empty())
        throw StepError(enterValidName);
    // Without a side line the walk would hand this area's side to the next one.
    if (in.side == Side::None)
        throw StepError(chooseSide);
    RecordedArea recorded;
    recorded.area = area;
    recorded.properties = in;
    recorded.priority = lines::toInt(in.priorityText);
    return recorded;
}

void RecordedAreas::record(const WorldArea& area, const AreaProperties& in, std::vector<std::string> neighbours)
{
    // The last name is kept when the two checks of checked would pass, before checked runs; the
    // last priority is kept only once checked has returned.
    if (!in.name.empty() && in.side != Side::None)
        m_lastName = in.name;
    RecordedArea recorded = checked(area, in);
    recorded.neighbours = std::move(neighbours);
    m_lastPriority = recorded.priority;
    m_areas.push_back(std::move(recorded));
    rebuild();
}

std::size_t RecordedAreas::pendingIndex(std::size_t index) const
{
    if (index < m_visited || index >= m_areas.size())
        throw StepError("List index out of bounds (" + lines::formatInt(std::int64_t(index)) + ").");
    return index;
}

void RecordedAreas::change(std::size_t index, const WorldArea& area, const AreaProperties& in)
{
    // The new properties are checked first, so bad ones throw before the old area is touched; this
    // method takes no neighbours, so the old list is carried over.
    RecordedArea changed = checked(area, in);
    RecordedArea& old = m_areas[pendingIndex(index)];
    changed.neighbours = old.neighbours;
    const std::string oldName = old.properties.name;
    old = std::move(changed);
    // A rename is carried into every area's neighbour lists, so those neighbours keep naming this
    // area.
    if (oldName != in.name)
        for (RecordedArea& other : m_areas)
            std::replace(other.neighbours.begin(), other.neighbours.end(), oldName, in.name);
    rebuild();
}

void RecordedAreas::remove(std::size_t index)
{
    const std::string name = m_areas[pendingIndex(index)].properties.name;
    m_areas.erase(m_areas.begin() + std::ptrdiff_t(index));
    const bool nameStays
        = std::any_of(m_areas.begin(), m_areas.end(), [&](const RecordedArea& a) { return a.properties.name == name; });
    // Names may repeat, so the neighbour entries go only when no remaining area has the removed
    // name.
    if (!nameStays)
        for (RecordedArea& other : m_areas)
            std::erase(other.neighbours, name);
    rebuild();
}

void RecordedAreas::setNeighbours(std::size_t index, std::vector<std::string> names)
{
    // No rebuild is needed: neighbours appear in none of the derived lists.
    m_areas[pendingIndex(index)].neighbours = std::move(names);
}

std::optional<PendingArea> RecordedAreas::takeFirst()
{
    // Visiting a missing area would leave stray lines in every later script.
    const RecordedArea* first = firstPending();
    if (!first)
        return std::nullopt;
    PendingArea area;
    area.name = first->properties.name;
    area.flagLines = flagLines(first->properties);
    area.orderLines = orderLines(first->area, first->properties);
    area.sideLine = sideLine(first->properties.side);
    // Raising m_visited and then rebuilding takes the area out of the pending lists, while its
    // entry and its create line remain.
    ++m_visited;
    rebuild();
    return area;
}

void RecordedAreas::rebuild()
{
    m_entries.clear();
    m_createLines.clear();
    m_pendingNames.clear();
    m_flagBlocks.clear();
    m_orderBlocks.clear();
    m_sideLines.clear();
    for (std::size_t i = 0; i < m_areas.size(); ++i) {
        const RecordedArea& a = m_areas[i];
        const WorldArea& w = a.area;
        const std::string& name = a.properties.name;
        const std::string minText = lines::formatInt(w.minX) + ";" + lines::formatInt(w.minY);
        const std::string centreText = lines::formatFloat(w.centerX) + ";" + lines::formatFloat(w.centerY);
        m_entries.push_back(name + " [ " + minText + " / " + centreText + " ] ==> Prio. ["
                            + lines::formatInt(a.priority) + "]");
        m_createLines.append("aiStrategicArea.create " + name + " " + lines::formatInt(w.minX) + "/"
                             + lines::formatInt(w.minY) + " " + lines::formatFloat(w.centerX) + "/"
                             + lines::formatFloat(w.centerY) + " " + lines::formatInt(a.priority));
        m_createLines.append(" ");
        // Visited areas have already given their lines to the walk.
        if (i < m_visited)
            continue;
        m_pendingNames.append(name);
        appendBlock(m_flagBlocks, flagLines(a.properties));
        appendBlock(m_orderBlocks, orderLines(w, a.properties));
        m_sideLines.append(sideLine(a.properties.side));
    }
}

}  // namespace tarvelon::areas
