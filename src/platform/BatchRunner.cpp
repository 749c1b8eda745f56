/*
 * Implements the tarvelon-batch program, which runs a batch file line by line as a small subset of
 * the Windows command interpreter. parseBatchLine splits a line into words, honouring double
 * quotes, and classifies it; runLine dispatches to handlers that print command-interpreter-like
 * messages. batchRunnerMain reads the arguments and may hand the batch to a terminal window, where
 * a second runner in --console mode reports back through a named pipe. Otherwise it runs the lines
 * itself. The exit status is 0 only when each line worked.
 */
#include "platform/BatchRunner.h"

#include "lines/LineList.h"
#include "lines/StepError.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Process.h"
#include "platform/ProgramFolder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <system_error>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace tarvelon::platform {

namespace {

const char* const usage = "Usage: tarvelon-batch [--no-terminal] <batch file>\n"
                          "Runs a batch file written by Tarvelon in the current folder, line by line, as the\n"
                          "Windows command interpreter would: copy \"A\" \"B\", del \"A\", and the archive tools\n"
                          "rfaPack and rfaunpack (only those installed beside this program; never a file of\n"
                          "that name in the current folder or on PATH). Any other line is refused with a\n"
                          "message, and the next line follows.\n"
                          "With a display and a terminal emulator present, the batch runs in a terminal window\n"
                          "unless --no-terminal is given or TARVELON_BATCH_TERMINAL=0 is set.\n"
                          "Exit status: 0 when every line worked, 1 otherwise.\n";

// Example: "RFAPACK.EXE" becomes "rfapack"; a bare ".exe" (four characters) is kept as it is.
std::string withoutExe(std::string_view word)
{
    std::string name = lines::lowerAscii(word);
    if (name.size() > 4 && name.ends_with(".exe"))
        name.resize(name.size() - 4);
    return name;
}

bool isTool(std::string_view word)
{
    const std::string name = withoutExe(word);
    return name == "rfapack" || name == "rfaunpack";
}

// Keeps the word and arguments gathered so far, only changing the kind and adding the reason.
BatchCommand refuse(BatchCommand command, std::string problem)
{
    command.kind = BatchCommand::Kind::Refused;
    command.problem = std::move(problem);
    return command;
}

bool isExecutableFile(const fs::path& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return false;
#ifdef _WIN32
    return true;
#else
    // On POSIX the file also needs execute permission; on Windows any regular file counts.
    return access(path.c_str(), X_OK) == 0;
#endif
}

bool copyLine(const BatchCommand& command, std::ostream& out)
{
    // parseBatchLine makes a Copy only with exactly two arguments.
    const std::string& from = command.arguments[0];
    std::string to = command.arguments[1];
    const std::string fromHost = hostPath(from);
    std::error_code ec;
    if (!fs::is_regular_file(fromHost, ec)) {
        out << "The system cannot find the file specified.\n        0 file(s) copied.\n";
        return false;
    }
    // Copying into a folder targets folder/ plus the source's file name, as the command
    // interpreter does.
    if (folderExists(to))
        to += "/" + fs::path(fromHost).filename().string();
    // Copying a file onto itself is refused before copyFile could open the target.
    if (fs::exists(hostPath(to), ec) && fs::equivalent(fromHost, hostPath(to), ec)) {
        out << "The file cannot be copied onto itself.\n        0 file(s) copied.\n";
        return false;
    }
    // The batch's working folder is the program's; a copy out of it lands in a place
    // of the user's (the first packing's archive), which a crash must not take away.
    const bool usersPlace = !isInsideFolder(to, currentFolder());
    if (!(usersPlace ? copyFileDurably(from, to) : copyFile(from, to))) {
        out << "The file could not be copied to " << to << ".\n        0 file(s) copied.\n";
        return false;
    }
    out << "        1 file(s) copied.\n";
    return true;
}

bool deleteLine(const BatchCommand& command, std::ostream& out)
{
    bool ok = true;
    // Each file is tried even after a failure; the result is false if any one failed.
    for (const auto& file : command.arguments) {
        if (!fileExists(file)) {
            out << "Could Not Find " << file << "\n";
            ok = false;
        } else if (!deleteFile(file)) {
            out << "Access is denied: " << file << "\n";
            ok = false;
        }
    }
    return ok;
}

bool programLine(const BatchCommand& command, const std::vector<std::string>& toolFolders, std::ostream& out)
{
    const std::string program = findBatchTool(command.word, toolFolders);
    if (program.empty()) {
        out << "'" << command.word << "' is not recognized as an internal or external command,\n"
            << "operable program or batch file.\n";
        return false;
    }
    out.flush();
    std::fflush(stdout);
    // Both streams are flushed just above so earlier output appears before the tool's.
    Process process = Process::start(program, command.arguments, {});
    if (!process.started()) {
        out << "'" << program << "' could not be started.\n";
        return false;
    }
    // A tool's line succeeds only with exit status 0.
    return process.wait() == 0;
}

bool runLine(const std::string& line, const std::vector<std::string>& toolFolders, std::ostream& out)
{
    const BatchCommand command = parseBatchLine(line);
    switch (command.kind) {
    // Blank lines count as success.
    case BatchCommand::Kind::Empty: return true;
    case BatchCommand::Kind::Refused: out << "Refused: " << command.problem << ".\n"; return false;
    case BatchCommand::Kind::Copy: return copyLine(command, out);
    case BatchCommand::Kind::Delete: return deleteLine(command, out);
    case BatchCommand::Kind::Program: return programLine(command, toolFolders, out);
    }
    return false;
}

// Only the tools installed beside the runner: the working folder is where archives
// are unpacked, and a file of a tool's name there or on PATH could be anything.
std::vector<std::string> toolFolders()
{
    return {executableFolder()};
}

bool terminalAllowed()
{
    const char* value = std::getenv("TARVELON_BATCH_TERMINAL");
    // Only the exact value "0" switches the terminal off; unset or any other value allows it.
    return !(value && std::string_view(value) == "0");
}

#ifndef _WIN32

// A terminal emulator and the option after which it takes the command to run.
struct Terminal {
    std::string program;
    std::string runOption;
};

std::optional<Terminal> findTerminal()
{
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Without a non-empty DISPLAY or WAYLAND_DISPLAY no window can be shown.
    if ((!x || !*x) && (!wayland || !*wayland))
        return std::nullopt;
    static const Terminal known[] = {
        {"x-terminal-emulator", "-e"}, {"xterm", "-e"},          {"konsole", "-e"},
        {"gnome-terminal", "--"},      {"xfce4-terminal", "-x"},
    };
    const auto folders = searchPath();
    // List order comes before PATH order: the first listed program found in any PATH folder wins.
    for (const Terminal& terminal : known)
        for (const auto& folder : folders)
            if (isExecutableFile(fs::path(folder) / terminal.program))
                return Terminal{(fs::path(folder) / terminal.program).string(), terminal.runOption};
    return std::nullopt;
}

// The terminal window runs a second runner ("--console"), which opens the status pipe
// (a named pipe made here) for writing, says "running" into it, keeps it open for as
// long as the batch runs and writes its exit status last. The terminal's own process may
// end long before (some hand the window to a server), so only the pipe's closing tells
// when the batch has ended. This runner sleeps in poll() on the pipe and, until the
// batch has spoken, on the terminal's end; no timer wakes it.
std::optional<int> runInTerminal(const Terminal& terminal, const std::string& batch)
{
    static std::mt19937_64 engine{std::random_device{}()};
    std::error_code ec;
    // The pid and a random number give each run its own pipe name; mkfifo fails on an existing
    // name, and the caller then runs the lines itself.
    const fs::path status = fs::temp_directory_path(ec)
        / ("tarvelon-batch-" + std::to_string(getpid()) + "-" + std::to_string(engine() % 1000000000) + ".status");
    if (mkfifo(status.c_str(), 0600) != 0)
        return std::nullopt;
    // Opened non-blocking so open does not wait for a writer, and before the terminal starts so
    // the inner runner's write-only open finds a reader.
    const int fd = open(status.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Closes the pipe and removes it on every return path, including the early one when open
    // failed.
    struct Cleanup {
        const fs::path& status;
        int fd;
        ~Cleanup()
        {
            if (fd >= 0)
                close(fd);
            std::error_code ignored;
            fs::remove(status, ignored);
        }
    } cleanup{status, fd};
    if (fd < 0)
        return std::nullopt;

    const std::string self = executableFolder() + "tarvelon-batch";
    Process window = Process::start(
        terminal.program,
        {terminal.runOption, self, "--console", "--status", status.string(), "--folder", currentFolder(), "--", batch},
        {});
    if (!window.started())
        return std::nullopt;
    ProcessEnd windowEnd = window.end();

    using Clock = std::chrono::steady_clock;
    constexpr auto never = Clock::time_point::max();
    auto giveUp = never;  // set when the terminal ended well before the batch was heard of
    std::string text;
    for (;;) {
        pollfd watched[2] = {{fd, POLLIN, 0}, {windowEnd.native(), POLLIN, 0}};
        // -1 waits without limit; a deadline turns into the milliseconds left, never below 0.
        int timeout = -1;
        if (giveUp != never)
            timeout = int(
                std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(giveUp - Clock::now()).count()));
        // Once the terminal's end has been seen, only the status pipe is watched.
        const int got = poll(watched, windowEnd.valid() ? 2 : 1, timeout);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        if (watched[0].revents != 0) {
            char buffer[64];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            // Read returns 0 when every writer has closed: the inner runner finished or went away.
            if (n == 0)
                break;  // the batch's side has closed the pipe
            if (n > 0) {
                text.append(buffer, std::size_t(n));
                // Any word from the batch cancels the give-up deadline.
                giveUp = never;
            }
            continue;
        }
        if (windowEnd.valid() && watched[1].revents != 0) {
            // Cleared so the next poll stops watching an end already seen.
            windowEnd = {};
            if (!text.empty())
                continue;
            // The terminal has gone without starting the batch: run it here instead,
            // unless a terminal that reported success may still be starting it.
            if (window.exitStatus().value_or(1) != 0)
                return std::nullopt;
            // A terminal that exited with 0 may have handed the window to a server, so the batch
            // gets 30 seconds to speak.
            giveUp = Clock::now() + std::chrono::seconds(30);
            continue;
        }
        // Reached when poll timed out without the pipe speaking.
        if (giveUp != never && Clock::now() >= giveUp) {
            std::cout << "The terminal window did not run the batch.\n";
            return 1;
        }
    }
    if (const auto at = text.find("exit "); at != std::string::npos)
        return std::atoi(text.c_str() + at + 5);
    // The pipe closed with no "exit" line.
    std::cout << "The batch window was closed before the batch ended.\n";
    return 1;
}

// The inner side: the status pipe, told at once that the batch runs. -1 without a
// reader (the outer runner has gone), and the batch runs all the same.
int holdStatus(const std::string& status)
{
    // A non-blocking write-only open of a FIFO fails when no reader holds it, giving -1.
    const int fd = open(status.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && write(fd, "running\n", 8) != 8) {
        close(fd);
        return -1;
    }
    return fd;
}

void releaseStatus(int fd, int exitCode)
{
    const std::string text = "exit " + std::to_string(exitCode) + "\n";
    if (write(fd, text.data(), text.size()) != ssize_t(text.size()))
        std::cout << "The batch's status could not be recorded.\n";
    // Closing is what tells the outer runner the batch has ended.
    close(fd);
}

#endif

}  // namespace

bool batchTerminalAvailable()
{
#ifdef _WIN32
    return false;
#else
    // Needs the variable to allow it, a display, and one of the known terminal programs on PATH.
    return terminalAllowed() && findTerminal().has_value();
#endif
}

BatchCommand parseBatchLine(std::string_view line)
{
    BatchCommand command;
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    // Quotes toggle quoting, are dropped, and mark a word, so "" yields an empty word. % is
    // refused even inside quotes. Example: copy "a b.rfa" x gives the words copy, "a b.rfa" and x.
    for (const char c : line) {
        if (c == '%')
            return refuse(command, "the character % would be substituted by the command interpreter");
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
            continue;
        }
        if (!quoted) {
            if (c == ' ' || c == '\t') {
                if (inWord)
                    words.push_back(std::move(word));
                word.clear();
                inWord = false;
                continue;
            }
            // These characters are refused only outside quotes; inside them they are plain text.
            if (c == '&' || c == '|' || c == '<' || c == '>' || c == '^')
                return refuse(command,
                              std::string("the character ") + c
                                  + " outside double quotes has a meaning of its own for the command interpreter");
        }
        word += c;
        inWord = true;
    }
    if (quoted)
        return refuse(command, "a double quote is not closed");
    if (inWord)
        words.push_back(std::move(word));
    // No words: the command is returned as constructed, with no word or arguments.
    if (words.empty())
        return command;

    command.word = words.front();
    command.arguments.assign(words.begin() + 1, words.end());
    const std::string verb = lines::lowerAscii(command.word);
    const auto hasWildcard = [&] {
        for (const auto& argument : command.arguments)
            if (argument.find_first_of("*?") != std::string::npos)
                return true;
        return false;
    };
    // lowerAscii makes the verbs case-insensitive, so COPY and Del work as well.
    if (verb == "copy") {
        if (command.arguments.size() != 2)
            return refuse(command, "copy takes a source file and a target");
        if (hasWildcard())
            return refuse(command, "wildcards are not supported");
        command.kind = BatchCommand::Kind::Copy;
    } else if (verb == "del") {
        if (command.arguments.empty())
            return refuse(command, "del needs a file");
        if (hasWildcard())
            return refuse(command, "wildcards are not supported");
        command.kind = BatchCommand::Kind::Delete;
    } else if (isTool(command.word)) {
        command.kind = BatchCommand::Kind::Program;
    } else {
        return refuse(command,
                      "'" + command.word
                          + "' is not a command this runner executes (only copy, del, rfaPack and rfaunpack)");
    }
    return command;
}

std::string findBatchTool(std::string_view word, const std::vector<std::string>& folders)
{
    const std::string bare = withoutExe(word);
    for (const auto& folder : folders) {
        std::error_code ec;
        std::string plain, exe;
        // An empty folder means the current one; an error reading a folder ends its scan and moves
        // to the next.
        for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            const std::string folded = lines::lowerAscii(name);
            // Names match case-insensitively; within a folder the bare name wins over the .exe,
            // and an earlier folder wins over a later one.
            if (folded == bare && isExecutableFile(it->path()))
                plain = it->path().string();
            else if (folded == bare + ".exe" && isExecutableFile(it->path()))
                exe = it->path().string();
        }
        if (!plain.empty())
            return plain;
        if (!exe.empty())
            return exe;
    }
    return {};
}

int runBatchLines(const lines::LineList& lines, const std::vector<std::string>& folders, std::ostream& out)
{
    // The prompt drops the folder's last character unless it is one character long, so "/" stays.
    std::string prompt = currentFolder();
    if (prompt.size() > 1)
        prompt.pop_back();
    bool ok = true;
    for (const auto& line : lines.lines()) {
        out << "\n" << prompt << ">" << line << "\n";
        // A failed line does not stop the batch; it only makes the result 1.
        if (!runLine(line, folders, out))
            ok = false;
        out.flush();
    }
    return ok ? 0 : 1;
}

int batchRunnerMain(int argc, char** argv)
{
    // --no-terminal can only switch the terminal off, never on against the variable.
    [[maybe_unused]] bool terminal = terminalAllowed();  // no terminal of our own on Windows
    [[maybe_unused]] bool console = false;
    std::string status, folder, batch;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << usage;
            return 0;
        }
        if (argument == "--no-terminal") {
            terminal = false;
        } else if (argument == "--console") {
            console = true;
        } else if ((argument == "--status" || argument == "--folder") && i + 1 < argc) {
            (argument == "--status" ? status : folder) = argv[++i];
        } else if (argument == "--" && i + 2 == argc) {
            batch = argv[++i];
        } else if (!argument.starts_with("-") && i + 1 == argc) {
            batch = std::string(argument);
        } else {
            std::cerr << "tarvelon-batch: unknown argument \"" << argument << "\".\n" << usage;
            // Usage errors give 2, distinct from 1 for failed lines.
            return 2;
        }
    }
    if (batch.empty()) {
        std::cerr << usage;
        return 2;
    }

    try {
        // The folder is entered first so a relative batch name resolves inside it.
        if (!folder.empty())
            enterFolder(folder);
        const lines::LineList lines = readLines(batch);
#ifndef _WIN32
        // The inner runner in the terminal window: it holds the status pipe while the lines run,
        // then writes the exit code.
        if (console && !status.empty()) {
            const int fd = holdStatus(status);
            const int code = runBatchLines(lines, toolFolders(), std::cout);
            if (fd >= 0)
                releaseStatus(fd, code);
            // Keeps the window open after a failure only when a person can press Enter.
            if (code != 0 && isatty(STDIN_FILENO)) {
                std::cout << "\nThe batch ended with errors. Press Enter to close this window." << std::flush;
                std::getchar();
            }
            return code;
        }
        // The outer runner: without a terminal, or when runInTerminal gives nullopt, it falls
        // through and runs the lines here.
        if (terminal && !console) {
            if (const auto found = findTerminal())
                if (const auto code = runInTerminal(*found, batch))
                    return *code;
        }
#endif
        return runBatchLines(lines, toolFolders(), std::cout);
    } catch (const StepError& e) {
        std::cout << e.what() << "\n";
        return 1;
    }
}

}  // namespace tarvelon::platform
