#pragma once

#include "check/Finding.h"

#include <string>

namespace tarvelon::check {

// Grouped by file, each file's findings by line, and a last line with the counts:
//   AI/StrategicAreas.con
//     line 12: error: neighbour "Vilage" names no area: write "Village" ...
std::string reportText(const Report& report);

// {"checked": ..., "worldSize": 2048 or null, "errors": n, "warnings": n, "notes": n,
//  "findings": [{"severity": "error", "file": ..., "line": 12, "text": ...}, ...]},
// findings in the order of the text; bytes that are no UTF-8 become U+FFFD.
std::string reportJson(const Report& report);

// The label of a finding's file in the text ("(level)" for the level as a whole).
std::string fileLabel(const Finding& finding);

}  // namespace tarvelon::check
