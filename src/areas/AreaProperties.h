#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the user says about one area, and the one table of each choice: every reader and
// writer (the properties panels, the areas file in and out, the script lines, the check's
// hints) loops over these tables instead of naming the choices again.
namespace tarvelon::areas {

enum class Side { None, Team1, Team2, Neutral };

// A place in world units: x east, y north (the script's Z).
struct Position {
    double x = 0;
    double y = 0;
    bool operator==(const Position&) const = default;
};

// The properties panel as "OK" reads it.
struct AreaProperties {
    std::string name;          // taken exactly as typed
    std::string priorityText;  // a whole number, converted when recorded
    bool lightVehicles = false;
    bool heavyVehicles = false;
    bool base = false;
    bool controlPoint = false;
    bool strugglingPoint = false;
    bool airfield = false;
    bool flank = false;
    bool center = false;
    Side side = Side::None;
    // Not on the panel: where bots are sent in the area (a proposal puts it on the
    // control point); the centre less 10 units on each axis when not set.
    std::optional<Position> orderPosition;
};

// A kind of area: a box of the panel, a word of the areas file's "kinds" and a flag line.
struct AreaKind {
    bool AreaProperties::*ticked;
    const char* caption;
    const char* fileWord;
    // Of "aiStrategicArea.addObjectTypeFlag": the game compares it exactly, so it is
    // spelled as real levels spell it, not as the caption.
    const char* engineWord;
};

// In the order of the flag lines.
inline constexpr AreaKind areaKinds[] = {
    {&AreaProperties::base, "Base", "Base", "Base"},
    {&AreaProperties::controlPoint, "ControlPoint", "ControlPoint", "ControlPoint"},
    {&AreaProperties::strugglingPoint, "Struggling Point", "StrugglingPoint", "StrongPoint"},
    {&AreaProperties::airfield, "Airfield", "Airfield", "AirField"},
    {&AreaProperties::flank, "Flank (over the borders)", "Flank", "Flank"},
    {&AreaProperties::center, "Center", "Center", "Centre"},
};

// The vehicles that may use the area: each adds an order position line for its search
// type after the infantry's.
struct VehicleKind {
    bool AreaProperties::*allowed;
    const char* caption;
    const char* hint;
    const char* fileField;  // a field true or false of an area in the areas file
    const char* searchType;
};

inline constexpr VehicleKind vehicleKinds[] = {
    {&AreaProperties::lightVehicles, "light vehicles", "Jeeps, Boote, etc.", "light", "Car"},
    {&AreaProperties::heavyVehicles, "heavy vehicles", "Panzer, Bomber, etc.", "heavy", "Tank"},
};

// Whose control: the panel's options in their order, and the number that both
// "aiStrategicArea.setSide" and the areas file's "side" give it.
struct SideChoice {
    Side side;
    const char* caption;
    int number;
};

inline constexpr SideChoice sideChoices[] = {
    {Side::Team1, "Team 1", 1},
    {Side::Team2, "Team2", 2},
    {Side::Neutral, "Neutral", 0},
};

// Null for Side::None.
const SideChoice* sideChoice(Side side);
// Null for a number no side has.
const SideChoice* sideNumbered(std::int64_t number);

}  // namespace tarvelon::areas
