#pragma once

#include "areas/RecordedAreas.h"
#include "lines/LineList.h"
#include "project/MapProject.h"

#include <string>
#include <vector>

// The neighbour walk: each recorded area in turn with the areas ticked as its
// neighbours, then the strategic areas script addonFolder + "AI\StrategicAreas.con".
namespace tarvelon::areas {

struct Candidate {  // an entry of the candidate list
    std::string text;
    bool ticked = false;
    bool operator==(const Candidate&) const = default;
};

enum class WalkNext {
    Nothing,        // another area is pending, or nothing was to be done
    ScriptWritten,  // show scriptWrittenMessage, open the file, bring the script tab forward
};

struct WalkStep {
    WalkNext next = WalkNext::Nothing;
    // Set with ScriptWritten: what the shell "open" gets.
    std::string fileName;       // "StrategicAreas.con"
    std::string workingFolder;  // addonFolder + "AI/"
};

inline constexpr char scriptWrittenMessage[] = "Change something if you want to.";

class NeighbourWalk {
public:
    // The banner: opens the neighbour panel and appends the pending names to the
    // candidates, unticked but for the neighbours the first pending area came with.
    void open(const RecordedAreas& recorded);
    // "Next one", with the ticks of the candidates in list order: visits the first
    // pending area and ticks only the neighbours the next one came with; after the last
    // one writes addonFolder + "AI\StrategicAreas.con". With
    // no pending area nothing changes, except that a script whose last write failed is
    // written again. Throws StepError when the script cannot be written. Does nothing
    // while the neighbour panel is hidden.
    WalkStep next(const project::MapProject& project, RecordedAreas& recorded, const std::vector<bool>& ticked);
    // An area was recorded: a script left over from a failed write is dropped.
    void dropScript() { m_scriptLines.clear(); }

    bool shown() const { return m_shown; }
    const std::vector<Candidate>& candidates() const { return m_candidates; }
    // "<name> ist Nachbar von: " for the area being visited.
    const std::string& heading() const { return m_heading; }
    // The visited areas' lines: setActive, neighbours, flags, orders, side, a blank.
    const lines::LineList& walkLines() const { return m_walkLines; }
    // The script as assembled for writing; kept only while its write has failed.
    const lines::LineList& scriptLines() const { return m_scriptLines; }

private:
    WalkStep writeScript(const project::MapProject& project, const RecordedAreas& recorded);

    bool m_shown = false;
    std::vector<Candidate> m_candidates;
    std::string m_heading = "Area";
    lines::LineList m_walkLines;
    lines::LineList m_scriptLines;
    bool m_scriptWriteFailed = false;
};

}  // namespace tarvelon::areas
