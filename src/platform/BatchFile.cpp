#include "platform/BatchFile.h"

#include "lines/StepError.h"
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
#endif

namespace tarvelon::platform {

namespace {

std::mutex g_mutex;
std::string g_runner;
std::atomic<bool> g_terminal{true};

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
    for (const char c : value)
        if (const char* why = whySpecial(c))
            throw StepError("Cannot use \"" + std::string(value) + "\" in a batch file: " + why + ".");
}

std::string batchArgument(std::string_view value)
{
    checkBatchValue(value);
    if (value.find_first_of(" \t") == std::string_view::npos)
        return std::string(value);
    return "\"" + std::string(value) + "\"";
}

std::string batchRunner()
{
    {
        std::lock_guard lock(g_mutex);
        if (!g_runner.empty())
            return g_runner;
    }
    if (const char* fromEnvironment = std::getenv("TARVELON_BATCH_RUNNER"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return executableFolder() + "tarvelon-batch";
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
    if (const auto status = batch.exitStatus(); status && *status != 0)
        throw StepError("The batch file \"" + batchFile
                        + "\" ended with a failure; its console window shows which line failed.");
}

BatchProcess startBatchFile(const std::string& folder, const std::string& name, const lines::LineList& lines,
                            bool finalLineBreak)
{
    writeBytes(folder + name, finalLineBreak ? lines.toBytes() : lines.toBytesWithoutFinalBreak());
    return startExistingBatchFile(folder, name);
}

#ifdef _WIN32

BatchProcess startExistingBatchFile(const std::string& folder, const std::string& name)
{
    if (!fileExists(folder + name))
        return {};
    // The full path, since the shell looks a bare name up in our own current folder.
    const std::string file = folder + name;
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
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
    std::vector<std::string> arguments;
    if (!g_terminal)
        arguments.push_back("--no-terminal");
    arguments.push_back("--");
    arguments.push_back(name);
    return BatchProcess(Process::start(batchRunner(), arguments, hostPath(folder), true));
}

#endif

}  // namespace tarvelon::platform
