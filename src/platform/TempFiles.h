#pragma once

#include <filesystem>
#include <string>

// The temporary files that whole-file writes and the archive tools create beside their
// targets.
namespace tarvelon::platform {

// A name for a new temporary file: ".tvtmp-" + process id + "-" + 8 hex digits, 30
// bytes at most. Short, so that any name the file system takes can be written beside
// (a name built from the target's would be too long for the longest targets), and
// recognisable, so that a later run can take away what a killed one left.
std::string temporaryName();

// Whether name is such a temporary file whose process has ended (or, where that cannot
// be told, that is older than a day).
bool isStaleTemporary(const std::filesystem::path& file);

// Removes the stale temporary files from folder; each folder once per process.
void removeStaleTemporaries(const std::filesystem::path& folder);

}  // namespace tarvelon::platform
