#pragma once

#include "areas/AreaCapture.h"
#include "areas/AreaProposal.h"
#include "areas/NeighbourWalk.h"
#include "areas/RecordedAreas.h"
#include "project/MapProject.h"

#include <optional>
#include <string_view>
#include <vector>

// The strategic area editor of the tab "(2) Areas": the capture of one area at a time
// (AreaCapture), the recorded areas' script lines (RecordedAreas) and the neighbour walk
// that writes the strategic areas script (NeighbourWalk).
//
// The run's session owns it and makes one operation per user step; the window keeps no
// state of its own: it reads its controls, makes the session's call, then shows what
// the three parts say (positions, visibility, enabling, lists, texts).
namespace tarvelon::areas {

class AreaEditor {
public:
    void mainWindowShown() { m_capture.mainWindowShown(); }
    void move(Direction direction, std::string_view stepText) { m_capture.move(direction, stepText); }
    void placePoint(PointId point, Pixel at) { m_capture.placePoint(point, at); }

    void beginArea() { m_capture.beginArea(); }
    void applyFirstPoint() { m_capture.applyFirstPoint(); }
    std::optional<SurfaceRect> applyArea(const project::MapProject& project) { return m_capture.applyArea(project); }
    // "OK": records the area of the last successful applyArea and returns to idle.
    // Throws StepError as RecordedAreas::record does, leaving the panel open. Does
    // nothing while the panel is hidden.
    void recordArea(const AreaProperties& properties);

    // Records a proposal as if each area had been captured and its panel filled in,
    // while no area is being captured and the walk has not begun; returns how many
    // areas it recorded. An area whose rectangle is recorded already is left out, and
    // the neighbours named after it name the recorded one.
    std::size_t recordProposal(const Proposal& proposal, const project::MapProject& project);
    // The names of all recorded areas, which a proposal does not give again.
    std::vector<std::string> recordedNames() const;

    // Recorded areas can be changed, moved, removed and given neighbours while no area
    // is being captured and the walk has not begun. Each throws StepError as recording
    // does, or for an index that names no area; nothing changes then.
    bool canEditAreas() const { return m_capture.state() == CaptureState::Idle && !m_walk.shown(); }
    void changeArea(std::size_t index, Pixel first, Pixel second, const AreaProperties& properties,
                    const project::MapProject& project);
    void removeArea(std::size_t index);
    void setAreaNeighbours(std::size_t index, std::vector<std::string> names);
    // "Apply changes" of the panel "Selected area": the area keeps its corners on the
    // picture and takes the properties and the neighbours, all or nothing.
    void changeArea(std::size_t index, const AreaProperties& properties, std::vector<std::string> neighbours,
                    const project::MapProject& project);
    // Dragged or moved by keys on the map: new corners, the properties kept.
    void reshapeArea(std::size_t index, Pixel first, Pixel second, const project::MapProject& project);

    void openNeighbourWalk() { m_walk.open(m_recorded); }
    WalkStep nextNeighbour(const project::MapProject& project, const std::vector<bool>& ticked)
    {
        return m_walk.next(project, m_recorded, ticked);
    }

    const AreaCapture& capture() const { return m_capture; }
    const RecordedAreas& recorded() const { return m_recorded; }
    const NeighbourWalk& walk() const { return m_walk; }

private:
    AreaCapture m_capture;
    RecordedAreas m_recorded;
    NeighbourWalk m_walk;
};

}  // namespace tarvelon::areas
