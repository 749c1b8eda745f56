/*
 * Decides which folder a run works in and where the templates are read, and prepares the user's
 * data folder. defaultProgramFolders takes the executable's folder unless this is a system layout
 * or the folder is not this user's to write; otherwise it takes the user's data folder.
 * givenProgramFolders takes a folder named by the user as it stands. layOutProgramFolder acts only
 * on the User kind, creating that folder and its working folders, and describeProgramFolder turns
 * the choice into a message.
 */
#include "project/ProgramFolders.h"

#include "lines/StepError.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"
#include "project/ProgramLayout.h"

// Set by the install layout (cmake/Layout.cmake): whether the programs are installed
// into bin/ with their data elsewhere, and where the templates lie relative to them.
#ifndef TARVELON_SYSTEM_LAYOUT
#define TARVELON_SYSTEM_LAYOUT 0
#endif
#ifndef TARVELON_TEMPLATES_FOLDER
// Spelled with forward slashes here, while layout::templatesFolder spells the same folder with
// backslashes.
#define TARVELON_TEMPLATES_FOLDER "temp/con files/"
#endif

namespace tarvelon::project {

namespace {

// A system layout never works in the executable's folder, even a writable one, and leaves the
// reason out of the description.
constexpr bool systemLayout = TARVELON_SYSTEM_LAYOUT != 0;

}  // namespace

ProgramFolders defaultProgramFolders()
{
    ProgramFolders folders;
    // The templates come from the install in both branches, whichever folder becomes the program
    // folder.
    folders.templatesFolder = platform::installFolder(TARVELON_TEMPLATES_FOLDER);
    const std::string own = platform::executableFolder();
    if (!systemLayout && platform::ownsWritableFolder(own)) {
        folders.programFolder = own;
        folders.kind = ProgramFolders::Kind::Own;
    } else {
        // An empty result here is caught only later, by the empty check in layOutProgramFolder.
        folders.programFolder = platform::userDataFolder();
        folders.kind = ProgramFolders::Kind::User;
    }
    return folders;
}

ProgramFolders givenProgramFolders(const std::string& folder)
{
    ProgramFolders folders;
    folders.programFolder = folder;
    folders.kind = ProgramFolders::Kind::Given;
    // The given folder's own templates are used only if it has a "temp\con files\" folder. The
    // concatenation relies on folder ending with a separator.
    folders.templatesFolder = platform::folderExists(folder + layout::templatesFolder)
        ? folder + layout::templatesFolder
        : platform::installFolder(TARVELON_TEMPLATES_FOLDER);
    return folders;
}

void layOutProgramFolder(const ProgramFolders& folders)
{
    // Own and Given folders are used as found: nothing is created or checked for them.
    if (folders.kind != ProgramFolders::Kind::User)
        return;
    const std::string& folder = folders.programFolder;
    if (folder.empty())
        throw StepError("Tarvelon has no folder to work in: the program's folder \"" + platform::executableFolder()
                        + "\" is not this user's to write, and there is no home folder (HOME or XDG_DATA_HOME).");
    // Checked before anything is created, so a home folder shared through HOME or XDG_DATA_HOME is
    // refused rather than filled.
    if (platform::ownedByAnotherUser(folder))
        throw StepError("The program folder \"" + folder
                        + "\" belongs to another user. Set XDG_DATA_HOME or HOME to a folder of your own.");
    if (!platform::makePrivateFolder(folder))
        throw StepError("Cannot create folder \"" + folder + "\".");
    // The working folders of the layout; the templates stay in the install.
    for (const char* below : {"temp/", "Network/", "bf1942/levels/"})
        platform::makePrivateFolder(folder + below);
}

std::string describeProgramFolder(const ProgramFolders& folders)
{
    switch (folders.kind) {
    case ProgramFolders::Kind::Own: return folders.programFolder + " (the program's own folder)";
    case ProgramFolders::Kind::Given: return folders.programFolder + " (given by --program-folder)";
    case ProgramFolders::Kind::User: break;
    }
    if (systemLayout)
        return folders.programFolder + " (this user's data folder)";
    // The executable's folder is asked for again here, because ProgramFolders does not store it.
    return folders.programFolder + " (this user's data folder: the program's folder " + platform::executableFolder()
        + " is not this user's to write)";
}

}  // namespace tarvelon::project
