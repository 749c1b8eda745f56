/*
 * Runs the neighbour walk over RecordedAreas: open fixes the candidates to the names pending at
 * that moment, each next takes the first pending area and appends its lines with the ticked
 * candidates as neighbours, and after the last area writeScript joins the create lines and the
 * walk lines into the script file.
 */
#include "areas/NeighbourWalk.h"

#include "platform/Files.h"
#include "project/Settings.h"

#include <algorithm>

namespace tarvelon::areas {

namespace {

constexpr char scriptName[] = "StrategicAreas.con";

std::string headingFor(const std::string& name)
{
    return name + " ist Nachbar von: ";
}

// The neighbours an area came with (a proposal's) are ticked when the walk reaches it.
void tickNeighboursOf(const RecordedArea* area, std::vector<Candidate>& candidates)
{
    if (!area)
        return;
    for (Candidate& c : candidates)
        c.ticked = std::find(area->neighbours.begin(), area->neighbours.end(), c.text) != area->neighbours.end();
}

}  // namespace

void NeighbourWalk::open(const RecordedAreas& recorded)
{
    m_shown = true;
    m_heading = headingFor(recorded.pendingNames().at(0));
    for (const auto& name : recorded.pendingNames().lines())
        m_candidates.push_back({name, false});
    tickNeighboursOf(recorded.firstPending(), m_candidates);
}

WalkStep NeighbourWalk::next(const project::MapProject& project, RecordedAreas& recorded,
                             const std::vector<bool>& ticked)
{
    if (!m_shown)
        return {};
    for (std::size_t i = 0; i < m_candidates.size(); ++i)
        m_candidates[i].ticked = i < ticked.size() && ticked[i];

    const std::optional<PendingArea> area = recorded.takeFirst();
    if (!area)
        return m_scriptWriteFailed ? writeScript(project, recorded) : WalkStep{};

    m_walkLines.append("aiStrategicArea.setActive " + area->name);
    for (const auto& c : m_candidates)
        if (c.ticked)
            m_walkLines.append("AIStrategicArea.addNeighbour " + c.text);
    m_walkLines.append(area->flagLines);
    m_walkLines.append(area->orderLines);
    m_walkLines.append(area->sideLine);
    m_walkLines.append("");

    // Prepares the next area's heading and ticks; the candidate list is not shortened here, so the
    // indices keep matching the panel.
    m_heading = headingFor(recorded.pendingNames().at(0));
    for (auto& c : m_candidates)
        c.ticked = false;
    tickNeighboursOf(recorded.firstPending(), m_candidates);

    if (!recorded.pendingNames().empty())
        return {};
    return writeScript(project, recorded);
}

WalkStep NeighbourWalk::writeScript(const project::MapProject& project, const RecordedAreas& recorded)
{
    m_scriptLines.clear();
    m_scriptLines.append(std::string("rem *** WorX done by Kestrano's tArVeLoN ... ")
                         + project::settings::authorWebAddress());
    m_scriptLines.append(recorded.createLines());
    m_scriptLines.append("");
    m_scriptLines.append(" ");
    m_scriptLines.append(" ");
    m_scriptLines.append(m_walkLines);
    m_scriptLines.append("");

    // The flag is set before writing and cleared only after writeLines returns, so a throw leaves
    // it set and keeps m_scriptLines for a retry from next.
    m_scriptWriteFailed = true;
    platform::writeLines(project.addonFolder + "AI\\" + scriptName, m_scriptLines);
    m_scriptWriteFailed = false;
    m_scriptLines.clear();
    return {WalkNext::ScriptWritten, scriptName, project.addonFolder + "AI/"};
}

}  // namespace tarvelon::areas
