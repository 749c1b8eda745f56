/*
 * Checks values for batch lines, writes batch files and starts them, keeping the settings every
 * start reads in file-scope globals: runner path, terminal permission, output capture and the
 * started handler. On Windows a batch starts through ShellExecuteEx's "open". Elsewhere the batch
 * runner program is started with the batch's name. When output is captured and no terminal window
 * is used, the runner's output goes into a non-blocking pipe that BatchProcess's shared state owns
 * and readOutput drains. startBatchFile writes the file, then hands over to
 * startExistingBatchFile.
 */
#include "platform/BatchFile.h"

#include "lines/StepError.h"
#include "lines/Text.h"
#include "platform/BatchRunner.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/ProgramFolder.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#ifdef _WIN32
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tarvelon::platform {

namespace {

// Guards g_runner and g_startedHandler; the two flags are atomics read without it.
std::mutex g_mutex;
std::string g_runner;
std::atomic<bool> g_terminal{true};
std::atomic<bool> g_captured{false};
BatchStartedHandler g_startedHandler;

const char* whySpecial(char c)
{
    switch (c) {
    case '&': return "the character & separates commands for the command interpreter";
    case '|': return "the character | makes the command interpreter pipe one command into another";
    case '<': return "the character < makes the command interpreter redirect input";
    case '>': return "the character > makes the command interpreter redirect output";
    case '^': return "the character ^ is the command interpreter's escape character";
    case '%': return "the character % makes the command interpreter substitute variables";
    case '"': return "a double quote would end the quoting of the value";
    case '\r':
    case '\n': return "a line break would split the batch line";
    default: return nullptr;
    }
}

}  // namespace

void checkBatchValue(std::string_view value)
{
    // The first character with a reason throws; an empty value passes.
    for (const char c : value)
        if (const char* why = whySpecial(c))
            throw StepError("Cannot use \"" + std::string(value) + "\" in a batch file: " + why + ".");
}

std::string batchArgument(std::string_view value)
{
    checkBatchValue(value);
    // Example: "my level" comes back in double quotes, while "level" comes back unchanged.
    if (value.find_first_of(" \t") == std::string_view::npos)
        return std::string(value);
    return lines::quoted(value);
}

std::string quotedBatchArgument(std::string_view value)
{
    checkBatchValue(value);
    return lines::quoted(value);
}

std::string batchRunner()
{
    {
        std::lock_guard lock(g_mutex);
        // The lock is released before getenv and toolFolder run.
        if (!g_runner.empty())
            return g_runner;
    }
    // An empty variable counts as unset.
    if (const char* fromEnvironment = std::getenv("TARVELON_BATCH_RUNNER"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return toolFolder() + "tarvelon-batch";
}

void setBatchRunner(const std::string& hostPath)
{
    std::lock_guard lock(g_mutex);
    g_runner = hostPath;
}

void setBatchTerminal(bool allowed)
{
    g_terminal = allowed;
}

void checkBatchEnded(BatchProcess& batch, const std::string& batchFile)
{
    if (batch.running())
        throw StepError("The batch file \"" + batchFile + "\" is still running. Let it end first.");
    // A batch that never started has no status and passes both checks.
    if (const auto status = batch.exitStatus(); status && *status != 0)
        throw StepError("The batch file \"" + batchFile + "\" ended with a failure; " + batchOutputPlace()
                        + " shows which line failed.");
}

void setBatchOutputCaptured(bool captured)
{
    g_captured = captured;
}

void setBatchStartedHandler(BatchStartedHandler handler)
{
    std::lock_guard lock(g_mutex);
    g_startedHandler = std::move(handler);
}

std::string batchOutputPlace()
{
#ifdef _WIN32
    return "the batch's console window";
#else
    // Same order of choice as startExistingBatchFile: a terminal window wins over captured output.
    if (g_terminal && batchTerminalAvailable())
        return "the batch's terminal window";
    if (g_captured)
        return "\"Batch output\" at the window's foot";
    return "the batch's output above";
#endif
}

// The state lives in one shared object, so every copy sees the same process and pipe.
BatchProcess::BatchProcess(Process process, int outputFd) : m_shared(std::make_shared<Shared>())
{
    m_shared->process = std::move(process);
    m_shared->outputFd = outputFd;
}

BatchProcess::Shared::~Shared()
{
#ifndef _WIN32
    // Runs when the last copy is gone, closing a pipe readOutput has not closed yet.
    if (outputFd >= 0)
        close(outputFd);
#endif
}

std::string BatchProcess::readOutput()
{
    std::string text;
#ifndef _WIN32
    if (!m_shared)
        return text;
    int& fd = m_shared->outputFd;
    char buffer[4096];
    // Reads until EAGAIN, retrying EINTR. On end of output or an error it closes the pipe and sets
    // fd to -1, so outputEnded() turns true and later calls return empty.
    while (fd >= 0) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, std::size_t(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            // Nothing more for now, or never again: end of output or a broken pipe.
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            close(fd);
            fd = -1;
        }
    }
#endif
    return text;
}

BatchProcess startBatchFile(const std::string& folder, const std::string& name, const lines::LineList& lines,
                            bool finalLineBreak)
{
    // writeBytes throws before anything starts when the file cannot be written.
    writeBytes(folder + name, finalLineBreak ? lines.toBytes() : lines.toBytesWithoutFinalBreak());
    return startExistingBatchFile(folder, name);
}

#ifdef _WIN32

BatchProcess startExistingBatchFile(const std::string& folder, const std::string& name)
{
    // A missing file gives a default BatchProcess, whose started() is false.
    if (!fileExists(folder + name))
        return {};
    // The full path, since the shell looks a bare name up in our own current folder.
    const std::string file = folder + name;
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    // NOCLOSEPROCESS returns hProcess to watch for the end; FLAG_NO_UI keeps error dialogs from
    // appearing.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = "open";
    info.lpFile = file.c_str();
    info.lpDirectory = folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExA(&info) || !info.hProcess)
        return {};
    return BatchProcess(Process::adopt(info.hProcess));
}

#else

BatchProcess startExistingBatchFile(const std::string& folder, const std::string& name)
{
    if (!fileExists(folder + name))
        return {};
    const bool terminal = g_terminal && batchTerminalAvailable();
    std::vector<std::string> arguments;
    // Passes the decision made here to the runner, so both agree on whether a terminal window is
    // used.
    if (!terminal)
        arguments.push_back("--no-terminal");
    // After "--" the runner takes the next argument as the batch even if it begins with "-".
    arguments.push_back("--");
    arguments.push_back(name);
    int output[2] = {-1, -1};
    // With a terminal, without capture, or when the pipe cannot be made, the runner prints where
    // this program prints, and no handler is told.
    if (terminal || !g_captured || pipe2(output, O_CLOEXEC) != 0)
        return BatchProcess(Process::start(batchRunner(), arguments, hostPath(folder), true));

    Process process = Process::start(batchRunner(), arguments, hostPath(folder), true, output[1]);
    // Our copy of the write end is closed so the reader sees end of output once the runner closes
    // its own.
    close(output[1]);
    if (!process.started()) {
        close(output[0]);
        return {};
    }
    // Non-blocking, so readOutput returns at once when nothing is new.
    fcntl(output[0], F_SETFL, O_NONBLOCK);
    BatchProcess batch(std::move(process), output[0]);
    // The handler is copied under the lock and called outside it, so it may itself call
    // setBatchStartedHandler without deadlock.
    BatchStartedHandler handler;
    {
        std::lock_guard lock(g_mutex);
        handler = g_startedHandler;
    }
    if (handler)
        handler(folder + name, batch);
    return batch;
}

#endif

}  // namespace tarvelon::platform
