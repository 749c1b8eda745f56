#pragma once

#include "areas/AreaCapture.h"
#include "areas/RecordedAreas.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Strategic areas proposed from a level's control points, so a map maker starts from
// areas where the level already says the fighting is, instead of drawing every one.
namespace tarvelon::areas {

// The editor's mapping between the 512 x 512 picture and world units, both ways.
// World y grows to the north, picture y downwards.
struct WorldMapping {
    std::int32_t worldSize = 0;
    std::int32_t mapScale = 0;

    double worldX(double pixelX) const { return pixelX * mapScale; }
    double worldY(double pixelY) const { return worldSize - pixelY * mapScale; }
    double pixelX(double worldX) const { return worldX / mapScale; }
    double pixelY(double worldY) const { return (worldSize - worldY) / mapScale; }
};

// A control point as the level's scripts give it: the object's position and its
// template's values.
struct ControlPoint {
    std::string name;  // the display name, else the template's name
    double x = 0;      // world x, east
    double y = 0;      // world y of the editor: the script's Z, north
    std::int32_t team = 0;
    double radius = 0;
    bool unableToChangeTeam = false;
    double areaValue = 0;
};

// One proposed area, in the terms a user gives an area by hand: two corners on the
// picture, the properties panel's values and the neighbours to tick in the walk.
struct ProposedArea {
    Pixel first;   // top-left corner
    Pixel second;  // bottom-right corner
    // Both vehicle kinds; kinds ControlPoint, and Base for a point that cannot change
    // team; the order position on the control point, in whole world units.
    AreaProperties properties;
    // Names of the neighbouring areas, in proposal order; always both ways.
    std::vector<std::string> neighbours;
};

struct Proposal {
    std::vector<ProposedArea> areas;
    std::string message;  // set when there is nothing to propose
};

inline constexpr double minHalfSize = 10;   // world units
inline constexpr double maxHalfSize = 200;  // world units
inline constexpr std::int32_t defaultPriority = 100;
inline constexpr std::int32_t maxPriority = 200;
inline constexpr char noControlPoints[] = "The level has no control points to propose areas from.";

// One area per control point, in the order given: a square centred on the point whose
// half-size is the point's radius kept between minHalfSize and maxHalfSize, on whole
// pixels; side from the team; kinds ControlPoint, and Base for a point that cannot
// change team; priority from the area value (defaultPriority when there is none);
// neighbours from proposeNeighbours.
// Names in takenNames (recorded areas) are not given again.
Proposal proposeAreas(const std::vector<ControlPoint>& points, WorldMapping mapping,
                      const std::vector<std::string>& takenNames = {});

// A name the strategic areas script takes as one word: ASCII letters, digits and "_",
// every other run of characters one "_". "Area" when nothing is left.
std::string areaNameFrom(std::string_view text);

// Links of the relative neighbourhood graph: a and b are neighbours unless a third
// position lies closer to both of them than they lie to each other. The graph is
// connected, has no long links across a shorter path and is symmetric; each list is
// sorted and never holds its own index.
std::vector<std::vector<std::size_t>> proposeNeighbours(const std::vector<Position>& positions);

}  // namespace tarvelon::areas
