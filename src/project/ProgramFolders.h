#pragma once

#include <string>

// Which folder a run works in, and where it reads the install's own data.
namespace tarvelon::project {

struct ProgramFolders {
    enum class Kind {
        Own,    // the program's own folder: a portable folder of this user's
        User,   // the user's data folder: the program's folder is not this user's to write
        Given,  // named by the user (tarvelon-cli --program-folder)
    };
    // programFolder of the run: batch files, state files, temp\, Network\, bf1942\levels\.
    std::string programFolder;
    // The three AI templates, only read.
    std::string templatesFolder;
    Kind kind = Kind::Own;
};

// The folders of this install when the user names none: the program's own folder
// where it is a portable folder this user owns and may write, else the user's data
// folder (platform::userDataFolder); the templates always from the install.
ProgramFolders defaultProgramFolders();

// folder, named by the user, as it stands (with its final separator); the templates
// from its "temp\con files\" where it has one, else from the install.
ProgramFolders givenProgramFolders(const std::string& folder);

// Lays the user's data folder out on first use: the folder, open to this user only, and
// the working folders below it. Throws StepError when the folder belongs to another user
// (a home folder shared through HOME or XDG_DATA_HOME) or cannot be made.
// The other kinds are left as they are.
void layOutProgramFolder(const ProgramFolders& folders);

// Which folder is in use and why, for the user: "<folder> (the user's data folder:
// ...)".
std::string describeProgramFolder(const ProgramFolders& folders);

}  // namespace tarvelon::project
