// tarvelon-cli: the window's workflow without a window (tarvelon-cli --help).
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "platform/ChildOutput.h"
#include "project/ProgramFolders.h"

#include <iostream>

int main(int argc, char** argv)
{
    using namespace tarvelon::cli;
    // A reader that stops early ("| head -3") must not end a step half-way.
    tarvelon::platform::keepRunningWhenOutputCloses();
    // The parse sits in try, so a usage error returns before program folders are looked up or any
    // command runs.
    Invocation invocation;
    try {
        invocation = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        // Usage errors go to stderr with a hint and end with exitUsage.
        std::cerr << "tarvelon-cli: " << e.what() << "\nTry 'tarvelon-cli --help'." << std::endl;
        return exitUsage;
    }
    // The program folders are found once and given to the help text and to every other command.
    const tarvelon::project::ProgramFolders found = tarvelon::project::defaultProgramFolders();
    int status = exitDone;
    switch (invocation.command) {
    case Command::Help:
        std::cout << usageText << "\nProgram folder: " << tarvelon::project::describeProgramFolder(found) << "\n";
        break;
    case Command::Version: std::cout << "tarvelon-cli " TARVELON_VERSION << std::endl; break;
    default: status = runCommand(invocation, found, std::cout, std::cerr);
    }
    // Every path, help and version included, passes its status through withOutputChecked, and its
    // result becomes the exit code.
    return withOutputChecked(status, std::cout, std::cerr);
}
