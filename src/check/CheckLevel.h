#pragma once

#include "check/Finding.h"
#include "check/LevelFiles.h"

#include <string>

// The bot-readiness check: reads a level or an addon as the game would and reports
// what would keep its bots from working, each finding with its file and line.
namespace tarvelon::check {

Report checkLevel(const LevelFiles& level, const std::string& checked);

// path: a level or addon folder, a file in it (its init.con or ai.con), or a map or
// addon archive (".rfa", read without unpacking). StepError naming the path when it
// cannot be read.
Report checkPath(const std::string& path);

}  // namespace tarvelon::check
