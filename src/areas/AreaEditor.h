#pragma once

#include "areas/AreaCapture.h"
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
// The window keeps no state of its own: it reads its controls, calls one operation,
// then shows what the three parts say (positions, visibility, enabling, lists, texts).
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
