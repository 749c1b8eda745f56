/*
 * Runs the rows of the bad-input table and provides the helpers rows are built from. Each row gets
 * a fresh Bench and is prepared, and then the user's files and the program files it keeps are
 * snapshot. The row runs in this process, or in a forked child that may have lesser rights or a
 * file size limit. Its outcome is compared with the row's Expect, then the snapshots and the
 * absence of half-written files are checked. remember must run before unchanged, since both use
 * g_before.
 */
#include "BadInputRows.h"

#include "ToolSupport.h"

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "generate/GenerateAddon.h"
#include "lines/StepError.h"
#include "platform/Files.h"

#include <chrono>
#include <csignal>
#include <map>
#include <sstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvelon::badinput {

namespace fs = std::filesystem;
using testsupport::readFile;

namespace {

// threw stands for a message box, a StepError whose text is message. Otherwise status is the row's
// result, and message holds the printed output only when that status is not 0.
struct Outcome {
    bool threw = false;
    int status = 0;
    std::string message;
};

Outcome runRow(Bench& b, const Row& row)
{
    Outcome o;
    try {
        o.status = row.run(b);
        if (o.status != 0)
            o.message = b.output;
    } catch (const StepError& e) {
        o.threw = true;
        o.message = e.what();
    }
    return o;
}

// RLIMIT_FSIZE counts bytes, so in a full-disk row no file may grow past 1000 bytes.
constexpr rlim_t fullDiskLimit = 1000;

// Runs the row in a child process with fewer rights or a file size limit, and reads
// its outcome back through a pipe.
Outcome runInChild(Bench& b, const Row& row)
{
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // Rights are dropped only when running as root. The group goes first, because after setuid
        // the process may no longer change it; status 3 reports a failed drop.
        if (row.as == As::Unprivileged && geteuid() == 0) {
            const uid_t nobody = 65534;
            if (setgid(nobody) != 0 || setuid(nobody) != 0)
                _exit(3);
        }
        if (row.as == As::FullDisk) {
            // Ignoring SIGXFSZ turns a write past the limit into a failed write instead of a
            // killed child.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{fullDiskLimit, fullDiskLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        const Outcome o = runRow(b, row);
        // The outcome travels as one flag character, the status in decimal, a newline and the
        // message: a box saying "Bad" becomes "10\nBad".
        const std::string bytes = std::string(1, o.threw ? '1' : '0') + std::to_string(o.status) + "\n" + o.message;
        const ssize_t written = write(fds[1], bytes.data(), bytes.size());
        // _exit ends the child without exit handlers or static destructors. Status 4 marks a short
        // write, and any non-zero status makes the parent throw.
        _exit(written == ssize_t(bytes.size()) ? 0 : 4);
    }
    close(fds[1]);
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, std::size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes.empty())
        throw std::runtime_error("the row's child process failed");
    Outcome o;
    o.threw = bytes[0] == '1';
    const auto newline = bytes.find('\n');
    o.status = std::stoi(bytes.substr(1, newline - 1));
    o.message = bytes.substr(newline + 1);
    return o;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// Whether text matches pattern as a whole, "*" matching any text.
bool globMatches(std::string_view pattern, std::string_view text)
{
    const auto star = pattern.find('*');
    if (star == std::string_view::npos)
        return pattern == text;
    if (!text.starts_with(pattern.substr(0, star)))
        return false;
    const std::string_view rest = pattern.substr(star + 1);
    // Tries every place where the first star's match could end, recursing on the rest of the
    // pattern: "a*c" against "abc" fails at "bc" and matches at "c".
    for (std::size_t at = star; at <= text.size(); ++at)
        if (globMatches(rest, text.substr(at)))
            return true;
    return false;
}

bool messageMatches(const Bench& b, const std::string& expected, const std::string& actual)
{
    // A leading "~" makes expected a pattern. The bench's folder placeholders are filled in before
    // either comparison, the addon folder in its slashed spelling.
    const bool pattern = !expected.empty() && expected[0] == '~';
    std::string text = pattern ? expected.substr(1) : expected;
    text = replaceAll(text, "{prog}", b.prog);
    text = replaceAll(text, "{user}", b.user);
    text = replaceAll(text, "{addon}", testsupport::slashed(b.addon()));
    return pattern ? globMatches(text, actual) : text == actual;
}

std::map<std::string, std::string> kept(const Bench& b, const std::vector<std::string>& keep)
{
    std::map<std::string, std::string> files;
    for (const auto& relative : keep) {
        // A lone "*" stands for every file under prog. Other entries are single files, read as
        // "(missing)" when absent, so a file that appears or disappears also counts as a change.
        if (relative == "*") {
            for (auto& [name, bytes] : testsupport::snapshot(b.dir / "prog"))
                files["prog/" + name] = std::move(bytes);
            continue;
        }
        const fs::path file = b.dir / "prog" / relative;
        files["prog/" + relative] = fs::exists(file) ? readFile(file) : "(missing)";
    }
    return files;
}

// Gives the batches the runner of this build, and restores the process's state that
// some rows change (the batch runner's current folder, failing writes, another runner).
class RowScope {
public:
    RowScope() : m_folder(fs::current_path()) {}
    ~RowScope()
    {
        platform::testing::setWritesFail(false);
        fs::current_path(m_folder);
    }

private:
    fs::path m_folder;
    testsupport::BuiltTools m_tools;
};

void runAndCheck(const Row& row)
{
    // The scope is made before the bench, so it is destroyed after it and restores the current
    // folder and the writes once the bench is gone.
    RowScope scope;
    Bench b;
    row.prepare(b);
    const auto userBefore = testsupport::snapshot(b.dir / "user");
    const auto keptBefore = kept(b, row.keep);

    const Outcome o = row.as == As::Usual ? runRow(b, row) : runInChild(b, row);

    switch (row.expect.kind) {
    case Expect::Kind::Nothing:
        EXPECT_FALSE(o.threw) << "message box: " << o.message;
        EXPECT_EQ(o.status, 0) << o.message;
        break;
    case Expect::Kind::MessageBox:
        EXPECT_TRUE(o.threw) << "no message box";
        EXPECT_TRUE(messageMatches(b, row.expect.text, o.message)) << "message: " << o.message;
        break;
    case Expect::Kind::ExitStatus:
        EXPECT_FALSE(o.threw) << o.message;
        EXPECT_EQ(o.status, row.expect.status) << o.message;
        EXPECT_TRUE(messageMatches(b, row.expect.text, o.message)) << "message: " << o.message;
        break;
    }

    fs::current_path(b.dir.path());
    EXPECT_TRUE(testsupport::snapshot(b.dir / "user") == userBefore) << "the user's files changed";
    EXPECT_TRUE(kept(b, row.keep) == keptBefore) << "a program file that must stay changed";
    const auto half = testsupport::halfWrittenFiles(b.dir.path());
    // The streamed message is built only when the expectation fails, so front() is never reached
    // on an empty list.
    EXPECT_TRUE(half.empty()) << "half-written: " << half.front();
    // A row's own check sees the bench only when the row ran in this process; a child's changes
    // stay in the child.
    if (row.as == As::Usual && row.check)
        row.check(b);
}

bool sameProject(const project::MapProject& a, const project::MapProject& b)
{
    return a.levelFolder == b.levelFolder && a.addonFolder == b.addonFolder && a.mapName == b.mapName
        && a.gamePath == b.gamePath && a.worldSize == b.worldSize && a.mapScale == b.mapScale
        && a.archiveBaseName == b.archiveBaseName && a.addonArchivePath == b.addonArchivePath;
}

// A project that an unchanged-project check compares against.
project::MapProject g_before;

}  // namespace

Expect nothing()
{
    return {};
}

Expect box(std::string text)
{
    return {Expect::Kind::MessageBox, 0, std::move(text)};
}

Expect exitWith(int status, std::string text)
{
    return {Expect::Kind::ExitStatus, status, std::move(text)};
}

void runRows(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.input) + " -> " + row.step);
        runAndCheck(row);
    }
}

void waitFor(packing::ArchiveWait& wait)
{
    packing::WaitPolicy policy;
    // The wait gets at most 60 seconds. Any state but Done becomes a StepError carrying the wait's
    // message, as a failed step would.
    policy.timeLimit = std::chrono::seconds(60);
    const packing::WaitStatus status = packing::waitBlocking(wait, policy);
    if (status.state != packing::WaitStatus::State::Done)
        throw StepError(status.message);
}

int cli(Bench& b, std::vector<std::string> args)
{
    // The bench's program folder goes first in the arguments. Only the error stream is kept in
    // output; standard output is dropped.
    args.insert(args.begin(), {"--program-folder", b.prog});
    std::ostringstream out, err;
    const int status = cli::runCommand(cli::parseCommandLine(args), project::givenProgramFolders(b.prog), out, err);
    b.output = err.str();
    return status;
}

void remember(const Bench& b)
{
    g_before = b.project;
}

void unchanged(Bench& b)
{
    EXPECT_TRUE(sameProject(b.project, g_before)) << "the project changed";
}

void noFile(const Bench& b, const std::string& programPath)
{
    EXPECT_FALSE(fs::exists(b.host(programPath))) << programPath;
}

void hasFile(const Bench& b, const std::string& programPath)
{
    EXPECT_TRUE(fs::exists(b.host(programPath))) << programPath;
}

void start(Bench& b)
{
    b.project.addonFolder = generate::generateAddonScripts(b.project, false, false).addonFolder;
}

void readOnly(const fs::path& folder)
{
    // Sets the permissions outright: read and search for owner and others, no write bit at all,
    // and nothing for the group.
    fs::permissions(folder,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
}

}  // namespace tarvelon::badinput
