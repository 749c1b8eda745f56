#pragma once

#include "lines/LineList.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// The batch runner: executes the batch files that this program writes where there is no
// Windows command interpreter, line by line as the interpreter would, for the command
// forms those files use and nothing else.
namespace tarvelon::platform {

struct BatchCommand {
    enum class Kind { Empty, Copy, Delete, Program, Refused };
    Kind kind = Kind::Empty;
    std::string word;                    // the first word as written
    std::vector<std::string> arguments;  // the other words, double quotes removed
    std::string problem;                 // why the line is refused
};

// Reads one line. Words are split at blanks and tabs; double quotes group and are
// removed. Understood: copy with a source and a target, del with one or more files, and
// rfaPack or rfaunpack (".exe" optional, letter case ignored) with any arguments.
// Refused, so that nothing of the line runs: any other command; & | < > ^ outside double
// quotes; % anywhere, since the interpreter substitutes it even inside quotes; an
// unclosed double quote; wildcards in copy and del.
BatchCommand parseBatchLine(std::string_view line);

// The program file that a tool word ("rfaunpack.exe") names: the first of folders that
// holds an executable file named like the word, with or without ".exe", letter case
// ignored (the name without ".exe" first). Empty when there is none.
std::string findBatchTool(std::string_view word, const std::vector<std::string>& folders);

// Runs lines in the current folder, echoing each after the folder, as the interpreter
// does; tools are looked up in toolFolders. A refused or failing line prints its
// message and the next line follows. Returns 0 when every line worked, else 1.
int runBatchLines(const lines::LineList& lines, const std::vector<std::string>& toolFolders, std::ostream& out);

// Whether the runner would show a batch in a terminal window: a display, a terminal
// emulator on PATH, and TARVELON_BATCH_TERMINAL not "0". Always false on Windows.
bool batchTerminalAvailable();

// The main function of the runner program "tarvelon-batch".
int batchRunnerMain(int argc, char** argv);

}  // namespace tarvelon::platform
