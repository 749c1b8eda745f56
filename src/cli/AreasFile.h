#pragma once

#include "areas/AreaCapture.h"
#include "areas/AreaProperties.h"
#include "session/Session.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The areas file of "tarvelon-cli addon --areas": a JSON array of areas in recording
// order, each what a user enters for one area on the tab "(2) Areas".
namespace tarvelon::cli {

struct AreaEntry {
    areas::Pixel first;
    areas::Pixel second;
    // "priority" a whole number in 32 bits; the kinds as their ticks; "orderPosition",
    // optional, whole world units.
    areas::AreaProperties properties;
    // Names ticked in the candidate list for this area, as the file gives them.
    std::vector<std::string> neighbours;
};

// A file the program cannot take; the message names the area and the field.
class AreasFileError : public std::runtime_error {
public:
    explicit AreasFileError(const std::string& message) : std::runtime_error(message) {}
};

// Throws AreasFileError and nothing else, whatever the bytes: not JSON, not an array of
// areas, a field missing, unknown, repeated or of the wrong kind, a name that is empty
// or holds a line break, points that share a row or column or lie out of reach, a side
// other than 0, 1 or 2, a kind or neighbour name that does not exist, no area at all.
std::vector<AreaEntry> parseAreasFile(std::string_view bytes);

// The tab "(2) Areas" as a user works it, through the run's session: each area
// captured in file order, then one banner click and a "Next one" per area with its
// neighbours ticked in the candidate list, whose last step writes
// "AI\StrategicAreas.con" and finishes the areas. StepError as the session gives it.
void captureAreas(session::Session& run, const std::vector<AreaEntry>& list);

}  // namespace tarvelon::cli
