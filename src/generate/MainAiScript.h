#pragma once

#include "lines/LineList.h"

#include <cstdint>
#include <string>

namespace tarvelon::generate {

// The 65 lines of "ai.con" for a world size; line 1 ends with the author's web address.
lines::LineList mainAiScript(std::int32_t worldSize);

// Writes mainAiScript(worldSize) to path (addonFolder + "ai.con") in one piece.
void writeMainAiScript(std::int32_t worldSize, const std::string& path);

}  // namespace tarvelon::generate
