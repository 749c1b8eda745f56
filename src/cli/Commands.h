#pragma once

#include "cli/CommandLine.h"
#include "project/ProgramFolders.h"

#include <iosfwd>
#include <string>

// The three commands of tarvelon-cli. Each runs, in the window's order, the same logic
// functions that the window's handlers call, answering their dialogs from the command
// line. Results go to out, one "key: value" per line; notices and the failed step's
// message go to err.
namespace tarvelon::cli {

inline constexpr int exitDone = 0;
inline constexpr int exitStepFailed = 1;
inline constexpr int exitUsage = 2;

// found: the folders of this install (project::defaultProgramFolders), used when
// --program-folder is not given.
int runCommand(const Invocation& invocation, const project::ProgramFolders& found, std::ostream& out,
               std::ostream& err);

// The status to exit with once a command has run: exitStepFailed, said on err, when
// out could not take every result (a closed standard output); the command has run to
// its end all the same.
int withOutputChecked(int status, std::ostream& out, std::ostream& err);

}  // namespace tarvelon::cli
