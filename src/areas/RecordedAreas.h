#pragma once

#include "areas/AreaCapture.h"
#include "lines/LineList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The recorded areas: each one's properties turned into the script lines the neighbour
// walk takes, in recording order.
namespace tarvelon::areas {

enum class Side { None, Team1, Team2, Neutral };

// The properties panel as "OK" reads it.
struct AreaProperties {
    std::string name;          // taken exactly as typed
    std::string priorityText;  // a whole number, converted when recorded
    bool lightVehicles = false;
    bool heavyVehicles = false;
    bool base = false;             // "Base"
    bool controlPoint = false;     // "ControlPoint"
    bool strugglingPoint = false;  // "Struggling Point"
    bool airfield = false;         // "Airfield"
    bool flank = false;            // "Flank (over the borders)"
    bool center = false;           // "Center"
    Side side = Side::None;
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
    void record(const WorldArea& area, const AreaProperties& properties);
    // Takes the first pending area off the lists; nothing when none is pending.
    std::optional<PendingArea> takeFirst();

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
