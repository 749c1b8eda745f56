#pragma once

#include "BadInputBench.h"

#include "packing/Wait.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The bad-input table, one table per step: every failure that the steps must survive,
// each tried once through the logic that the window and the command line call. A row
// gives the input, the step, what the user must get (a message box with the step's
// message, an exit status, or nothing at all), and that nothing was lost: the user's
// files stay byte for byte, named program files stay as they were, and no half-written
// file is left.
namespace tarvelon::badinput {

using testsupport::Bench;

// What the user gets.
struct Expect {
    enum class Kind { Nothing, MessageBox, ExitStatus };
    Kind kind = Kind::Nothing;
    int status = 0;
    // The message, with {prog}, {user} and {addon} standing for the bench's folders
    // ({addon} as messages show it, with "/");
    // in a text starting with "~" each "*" stands for any text, line breaks included.
    std::string text;
};

Expect nothing();
Expect box(std::string text);
Expect exitWith(int status, std::string text);

// How a row runs: as the tests' own user, as a user without privileges (so that a
// read-only folder or an unreadable file stops root as well), or with every file
// limited to a few hundred bytes, as on a full disk.
enum class As { Usual, Unprivileged, FullDisk };

struct Row {
    const char* input;
    const char* step;
    std::function<void(Bench&)> prepare;
    // Returns the exit status of a command-line step (then Bench::output holds its
    // message); the other steps return 0 or throw StepError, the message box's text.
    std::function<int(Bench&)> run;
    Expect expect;
    // Files below the program folder that must stay as they were; "*" for all of them.
    std::vector<std::string> keep = {};
    // What the step must have done or left undone besides the message; not run for rows
    // in a child process.
    std::function<void(Bench&)> check = {};
    As as = As::Usual;
};

// A step of the logic, which returns nothing or throws StepError, as a row's run.
template <class Step>
std::function<int(Bench&)> logic(Step step)
{
    return [step](Bench& b) {
        step(b);
        return 0;
    };
}

// Runs each row on a bench of its own and checks what the user got and that nothing
// was lost; a failure names the row's input and step.
void runRows(const std::vector<Row>& rows);

// Helpers for rows.

// The wait of the window and the command line, polled quickly; a failed wait is the
// message box it shows.
void waitFor(packing::ArchiveWait& wait);

// tarvelon-cli with args in the bench's program folder; its error output goes to
// Bench::output.
int cli(Bench& b, std::vector<std::string> args);

// remember keeps the bench's project; unchanged (a row's check) finds it as it was.
void remember(const Bench& b);
void unchanged(Bench& b);

void noFile(const Bench& b, const std::string& programPath);
void hasFile(const Bench& b, const std::string& programPath);

// "Start": the generation run without ships or landing craft.
void start(Bench& b);

// Readable and enterable, but no file can be made in it.
void readOnly(const std::filesystem::path& folder);

}  // namespace tarvelon::badinput
