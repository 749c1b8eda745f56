#pragma once

#include "level/ConsoleScript.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelon::level {

inline constexpr std::string_view controlPointScript = "ControlPoints.con";
inline constexpr std::string_view controlPointTemplateScript = "ControlPointTemplates.con";

// A control point of the level: an object of ControlPoints.con whose template
// ControlPointTemplates.con creates as "ObjectTemplate.create ControlPoint NAME".
struct LevelControlPoint {
    Place where;               // its Object.create line
    std::string templateName;  // as the Object.create line writes it
    std::string displayName;   // setControlPointName; empty when the template has none
    double x = 0;              // Object.absolutePosition X/Y/Z: X east, Y height, Z north
    double height = 0;
    double z = 0;
    std::int32_t team = 0;  // 0 neutral, 1, 2
    double radius = 0;
    bool unableToChangeTeam = false;
    double areaValue = 0;
};

struct ControlPoints {
    std::vector<LevelControlPoint> points;  // in the order ControlPoints.con places them
    // Lines that name a control point but could not be taken: a position that is not
    // three numbers, a value that is not a number, an object with no position.
    std::vector<SkippedLine> leftOut;
};

// The control points the two scripts describe. Command words in any letter case;
// template names matched without regard to case, as the game looks them up;
// "ObjectTemplate.team" and "ObjectTemplate.setTeam" (and the same for the other values)
// both count; "ObjectTemplate.active NAME" goes back to a template made earlier.
ControlPoints controlPointsFrom(const Script& placements, const Script& templates);

// The two scripts of a game-mode folder (ending with a separator). A missing script
// gives no control points; one that exists but cannot be read throws StepError naming it.
ControlPoints readControlPoints(const std::string& gameModeFolder);

}  // namespace tarvelon::level
