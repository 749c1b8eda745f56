/*
 * Guards the changes to the set of recorded areas: a captured area is recorded once its properties
 * are given, a proposal adds the areas not yet recorded, and recorded areas can be changed,
 * reshaped, removed or given neighbours. Each of these but recordArea first asks canEditAreas and
 * otherwise throws StepError with one shared message. Corners come in as picture pixels and are
 * stored as world coordinates through worldAreaOf. recordArea and recordProposal drop the walk's
 * script when they add an area.
 */
#include "areas/AreaEditor.h"

#include "lines/StepError.h"
#include "lines/Text.h"

#include <algorithm>
#include <map>

namespace tarvelon::areas {

void AreaEditor::recordArea(const AreaProperties& properties)
{
    // Only after a successful applyArea, so the capture's area() is the one framed for these
    // properties; the capture returns to idle after recording.
    if (m_capture.state() != CaptureState::PropertiesOpen)
        return;
    m_recorded.record(m_capture.area(), properties);
    m_capture.finishArea();
    m_walk.dropScript();
}

namespace {

constexpr char notWhileCapturing[]
    = "Recorded areas can be changed before the neighbour walk begins, while no area is being made.";

}  // namespace

std::vector<std::string> AreaEditor::recordedNames() const
{
    std::vector<std::string> names;
    // Names come in the order the areas are held.
    for (const RecordedArea& a : m_recorded.areas())
        names.push_back(a.properties.name);
    return names;
}

std::size_t AreaEditor::recordProposal(const Proposal& proposal, const project::MapProject& project)
{
    if (!canEditAreas())
        throw StepError(notWhileCapturing);
    // A proposal made again adds nothing: its squares are there already.
    std::map<std::string, std::string> recordedAs;
    std::vector<const ProposedArea*> fresh;
    for (const ProposedArea& p : proposal.areas) {
        const WorldArea area = worldAreaOf(p.first, p.second, project);
        const auto same
            = std::find_if(m_recorded.areas().begin(), m_recorded.areas().end(), [&](const RecordedArea& r) {
                  return r.area.minX == area.minX && r.area.maxX == area.maxX && r.area.minY == area.minY
                      && r.area.maxY == area.maxY;
              });
        // Matches are sought only among areas recorded before this call, so two proposed areas
        // with the same bounds that match nothing are both added.
        if (same != m_recorded.areas().end())
            recordedAs[p.properties.name] = same->properties.name;
        else
            fresh.push_back(&p);
    }
    for (const ProposedArea* p : fresh) {
        std::vector<std::string> neighbours;
        for (const std::string& n : p->neighbours) {
            const auto it = recordedAs.find(n);
            // A neighbour name not in the map is kept as written.
            neighbours.push_back(it == recordedAs.end() ? n : it->second);
        }
        m_recorded.record(worldAreaOf(p->first, p->second, project), p->properties, std::move(neighbours));
    }
    if (!fresh.empty())
        m_walk.dropScript();
    return fresh.size();
}

void AreaEditor::changeArea(std::size_t index, Pixel first, Pixel second, const AreaProperties& properties,
                            const project::MapProject& project)
{
    if (!canEditAreas())
        throw StepError(notWhileCapturing);
    // The same rules as the capture: corners sharing no row or column, each coordinate within
    // pointReach.
    if (first.x == second.x || first.y == second.y)
        throw StepError("An area needs two corners that share no row and no column.");
    for (const std::int32_t c : {first.x, first.y, second.x, second.y})
        if (c < -pointReach || c > pointReach)
            throw StepError("A point's coordinates must stay between -" + lines::formatInt(pointReach) + " and "
                            + lines::formatInt(pointReach) + ".");
    m_recorded.change(index, worldAreaOf(first, second, project), properties);
}

void AreaEditor::changeArea(std::size_t index, const AreaProperties& properties, std::vector<std::string> neighbours,
                            const project::MapProject& project)
{
    if (!canEditAreas())
        throw StepError(notWhileCapturing);
    // Through the picture's pixels, as a drag gives them.
    const auto corners = pixelsOf(m_recorded.areas()[m_recorded.pendingIndex(index)].area, project);
    changeArea(index, corners.first, corners.second, properties, project);
    // Set only after the change succeeded, so a throwing change leaves the neighbours untouched.
    m_recorded.setNeighbours(index, std::move(neighbours));
}

void AreaEditor::reshapeArea(std::size_t index, Pixel first, Pixel second, const project::MapProject& project)
{
    if (!canEditAreas())
        throw StepError(notWhileCapturing);
    // A copy, so the properties passed on do not refer into the storage that change rewrites.
    const AreaProperties kept = m_recorded.areas()[m_recorded.pendingIndex(index)].properties;
    changeArea(index, first, second, kept, project);
}

void AreaEditor::removeArea(std::size_t index)
{
    if (!canEditAreas())
        throw StepError(notWhileCapturing);
    m_recorded.remove(index);
}

void AreaEditor::setAreaNeighbours(std::size_t index, std::vector<std::string> names)
{
    if (!canEditAreas())
        throw StepError(notWhileCapturing);
    m_recorded.setNeighbours(index, std::move(names));
}

}  // namespace tarvelon::areas
