#pragma once

#include "areas/AreaCapture.h"
#include "areas/AreaProperties.h"
#include "lines/LineList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The recorded areas: each one's properties turned into the script lines the neighbour
// walk takes, in recording order. Until the walk visits an area it can still be changed
// or removed.
namespace tarvelon::areas {

// One recorded area as it stands.
struct RecordedArea {
    WorldArea area;
    AreaProperties properties;
    std::int32_t priority = 0;
    // Areas ticked as its neighbours when the walk comes to it, for example those a
    // proposal links it with; the user may still change the ticks there.
    std::vector<std::string> neighbours;
};

inline constexpr char enterValidName[] = "Enter a valid name";
inline constexpr char chooseSide[] = "Choose whose control the area is under: Team 1, Team2 or Neutral";

// One recorded area's lines, as the walk takes them off the lists.
struct PendingArea {
    std::string name;
    lines::LineList flagLines;
    lines::LineList orderLines;
    std::string sideLine;
};

class RecordedAreas {
public:
    // "OK": records the area with its properties. Throws StepError, nothing recorded,
    // for an empty name (enterValidName), no side chosen (chooseSide) or a priority
    // that is not a whole number (then lastName has already changed).
    void record(const WorldArea& area, const AreaProperties& properties, std::vector<std::string> neighbours = {});
    // Takes the first pending area off the lists; nothing when none is pending.
    std::optional<PendingArea> takeFirst();

    // Changes a pending area (index into areas(), not yet visited), checked as record
    // checks it; nothing changes when it throws. A new name replaces the old one in the
    // other areas' neighbours.
    void change(std::size_t index, const WorldArea& area, const AreaProperties& properties);
    // Removes a pending area and, unless another area has its name, its name from the
    // other areas' neighbours.
    void remove(std::size_t index);
    void setNeighbours(std::size_t index, std::vector<std::string> names);
    // index, when it names a pending area; StepError when it does not.
    std::size_t pendingIndex(std::size_t index) const;

    // Every recorded area in recording order; the first visitedCount() have been
    // visited by the walk and stay as they are.
    const std::vector<RecordedArea>& areas() const { return m_areas; }
    std::size_t visitedCount() const { return m_visited; }
    // The area the walk visits next; null when none is pending.
    const RecordedArea* firstPending() const { return m_visited < m_areas.size() ? &m_areas[m_visited] : nullptr; }

    const std::string& lastName() const { return m_lastName; }
    std::int32_t lastPriority() const { return m_lastPriority; }

    // "name [ minX;minY / centerX;centerY ] ==> Prio. [n]" per area, for the list box.
    const std::vector<std::string>& entries() const { return m_entries; }
    // "aiStrategicArea.create ..." and a blank line per area.
    const lines::LineList& createLines() const { return m_createLines; }
    // The names the walk has still to visit.
    const lines::LineList& pendingNames() const { return m_pendingNames; }
    // Per pending area its count, then its object type flag lines.
    const lines::LineList& flagBlocks() const { return m_flagBlocks; }
    // Per pending area its count, then its order position lines.
    const lines::LineList& orderBlocks() const { return m_orderBlocks; }
    // Per pending area its side line.
    const lines::LineList& sideLines() const { return m_sideLines; }

private:
    RecordedArea checked(const WorldArea& area, const AreaProperties& properties) const;
    // The lists above, made again from the areas.
    void rebuild();

    std::vector<RecordedArea> m_areas;
    std::size_t m_visited = 0;
    std::string m_lastName;
    std::int32_t m_lastPriority = 0;
    std::vector<std::string> m_entries;
    lines::LineList m_createLines;
    lines::LineList m_pendingNames;
    lines::LineList m_flagBlocks;
    lines::LineList m_orderBlocks;
    lines::LineList m_sideLines;
};

}  // namespace tarvelon::areas
