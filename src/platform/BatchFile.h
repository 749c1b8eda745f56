#pragma once

#include "lines/LineList.h"
#include "platform/Process.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Batch files: the safe forms of values in their lines, writing them, and starting them
// as processes of their own (the shell's "open" on Windows, the batch runner elsewhere).
namespace tarvelon::platform {

// Refuses a value (file name, path, level name) that is to stand in a batch line and
// that the command interpreter would not take as plain text: one with & | < > ^ % or a
// double quote, or a line break, which would end the line. Throws StepError
// "Cannot use "X" in a batch file: ..." naming the value and the character. Call it for
// every value before anything of the step is written.
void checkBatchValue(std::string_view value);

// An argument for a batch line: checked as above, then put in double quotes if it
// holds a blank (space or tab), so it reaches the program as one argument; any other
// argument is returned as it is.
std::string batchArgument(std::string_view value);

// A value for a batch line, checked as above and always put in double quotes: the
// form of paths and archive names in copy, del and the archive tools' last argument.
std::string quotedBatchArgument(std::string_view value);

// A started batch. running() never blocks: true until the batch has ended, also while
// it runs inside a terminal window. waitFor() and end() learn the end from the process
// itself. A start that failed reports "not running" at once, and its exitStatus() stays
// empty. Copies share the one batch, so the step that waits for it and the window that
// shows its output watch the same process.
class BatchProcess {
public:
    BatchProcess() = default;
    explicit BatchProcess(Process process, int outputFd = -1);

    bool started() const { return m_shared && m_shared->process.started(); }
    bool running() { return m_shared && m_shared->process.running(); }
    // Blocks until the batch has ended or limit has passed; true once it has ended.
    bool waitFor(std::chrono::milliseconds limit) { return !m_shared || m_shared->process.waitFor(limit); }
    // For an event loop: ready once the batch has ended (Process::end).
    ProcessEnd end() const { return m_shared ? m_shared->process.end() : ProcessEnd(); }
    // The batch's exit status once it has ended: 0 when every line worked.
    std::optional<int> exitStatus() { return m_shared ? m_shared->process.exitStatus() : std::optional<int>(); }

    // Whether what the batch prints comes here (see setBatchOutputCaptured) rather than
    // into a window of its own.
    bool capturesOutput() const { return m_shared && m_shared->outputFd >= 0; }
    // What it has printed since the last call; never blocks. Empty when nothing is new.
    std::string readOutput();
    // The pipe readOutput reads, for an event loop to watch; -1 when there is none (any
    // more): readOutput closes it at the end of the output.
    int outputHandle() const { return m_shared ? m_shared->outputFd : -1; }
    // Whether everything it will ever print has been read.
    bool outputEnded() const { return !m_shared || m_shared->outputFd < 0; }

private:
    struct Shared {
        Process process;
        int outputFd = -1;
        ~Shared();
    };
    std::shared_ptr<Shared> m_shared;
};

// For a step that goes on from what a batch did: StepError naming batchFile while the
// batch still runs, or when it ended with a failure (a line refused or a tool that
// failed). Nothing for a batch that ended well or was never started.
void checkBatchEnded(BatchProcess& batch, const std::string& batchFile);

// Saves lines as folder + name (folder ends with a separator) with CR LF between the
// lines and after the last one only if finalLineBreak, replacing an earlier file;
// throws StepError "Cannot create file "X"." when it cannot be written, and then starts
// nothing. Then starts the file with folder as working folder and returns at once.
BatchProcess startBatchFile(const std::string& folder, const std::string& name, const lines::LineList& lines,
                            bool finalLineBreak);

// Starts folder + name, written earlier, as startBatchFile does; a missing file gives a
// batch that was never started.
BatchProcess startExistingBatchFile(const std::string& folder, const std::string& name);

// The batch runner program: the setter's value when set, else the environment variable
// TARVELON_BATCH_RUNNER when set, else "tarvelon-batch" beside the running program.
// Not used on Windows, where the shell runs batch files.
std::string batchRunner();
void setBatchRunner(const std::string& hostPath);  // empty: back to the default

// With captured output, a batch that would not show in a window of its own (no terminal
// window is used) prints into a pipe that BatchProcess::readOutput reads, and each
// start is reported to the handler, which can show the output. The window program
// switches it on; elsewhere a batch prints where the program itself prints. Not on
// Windows, where each batch has a console window.
void setBatchOutputCaptured(bool captured);
using BatchStartedHandler = std::function<void(const std::string& batchFile, const BatchProcess& batch)>;
void setBatchStartedHandler(BatchStartedHandler handler);  // empty: none

// Where the user reads what a batch printed, for messages: "the batch's console
// window", ""Batch output" at the window's foot", "the batch's terminal window" or
// "the batch's output above".
std::string batchOutputPlace();

// Whether the runner may show a batch in a terminal window (it does so only with a
// display and a terminal emulator present). Also switched off by the environment
// variable TARVELON_BATCH_TERMINAL=0, which the tests set.
void setBatchTerminal(bool allowed);

}  // namespace tarvelon::platform
