#pragma once

#include <filesystem>
#include <string>

// Checks on files that came from elsewhere (a downloaded level, an unpacked archive):
// what they may point at, and whether they could be run.
namespace tarvelon::platform {

// Refuses path, a file below folder (both spelled as the program spells paths), when
// its links lead outside folder: a level folder may hold a link to any file of the
// user's, which would then be copied into the addon the user shares. StepError naming
// the file. A path that does not resolve at all passes; opening it fails in its turn.
void checkStaysBelow(const std::string& path, const std::string& folder);

// checkStaysBelow for many files below one folder, which is resolved once.
class StaysBelowCheck {
public:
    explicit StaysBelowCheck(const std::string& folder);
    void operator()(const std::string& path) const;

private:
    std::string m_folder;
    std::filesystem::path m_root;  // empty when folder does not resolve: every path passes
};

// Whether file is a plain file that the system would run: an execute permission on
// POSIX systems; on Windows, where programs are known by their names, never.
bool hasExecutePermission(const std::filesystem::path& file);

}  // namespace tarvelon::platform
