// The bad-input table: every failure that the steps must survive, each tried once
// through the logic that the window and the command line call. A row gives the input,
// the step, what the user must get (a message box with the step's message, an exit
// status, or nothing at all), and that nothing was lost: the user's files stay byte for
// byte, named program files stay as they were, and no half-written file is left.

#include "BadInputBench.h"
#include "ToolSupport.h"

#include "areas/AreaEditor.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "generate/GenerateAddon.h"
#include "generate/ScriptEditor.h"
#include "intake/InspectMap.h"
#include "intake/SourceSelection.h"
#include "lines/StepError.h"
#include "packing/FinalPacking.h"
#include "packing/FirstPacking.h"
#include "packing/NetworkMerge.h"
#include "packing/PathmapImport.h"
#include "packing/Wait.h"
#include "platform/BatchFile.h"
#include "platform/BatchRunner.h"
#include "platform/Files.h"
#include "project/BatchLines.h"
#include "project/GameFolder.h"
#include "rfa/ArchiveReader.h"
#include "rfa/Extract.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <random>
#include <sstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace tarvelon;
using testsupport::Bench;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// What the user gets.
struct Expect {
    // Nothing means the step must end without a message and with status 0. MessageBox means it
    // must throw StepError. ExitStatus means a command-line step returns status, with its message
    // in the bench's output.
    enum class Kind { Nothing, MessageBox, ExitStatus };
    Kind kind = Kind::Nothing;
    // The exit status expected for ExitStatus; the other kinds leave it 0.
    int status = 0;
    // The message, with {prog}, {user} and {addon} standing for the bench's folders
    // ({addon} as messages show it, with "/");
    // in a text starting with "~" each "*" stands for any text, line breaks included.
    std::string text;
};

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

// How a row runs: as the tests' own user, as a user without privileges (so that a
// read-only folder or an unreadable file stops root as well), or with every file
// limited to a few hundred bytes, as on a full disk.
enum class As { Usual, Unprivileged, FullDisk };

// One row of the table. input names the bad input and step names the window handler or command it
// goes through; both appear in the failure trace.
struct Row {
    const char* input;
    const char* step;
    // Runs before the snapshots are taken, so whatever it writes is the starting state and not a
    // change.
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
    // Usual rows run in this process; the others run in a forked child through runInChild.
    As as = As::Usual;
};

template <class Step>
std::function<int(Bench&)> logic(Step step)
{
    // Adapts a window step, which reports failure only by throwing, to run's signature by
    // returning 0.
    return [step](Bench& b) {
        step(b);
        return 0;
    };
}

// What runRow saw: whether StepError was thrown, the returned status, and the message, taken from
// the exception or from the bench's output.
struct Outcome {
    bool threw = false;
    int status = 0;
    std::string message;
};

Outcome runRow(Bench& b, const Row& row)
{
    Outcome o;
    // Only StepError is caught; any other exception goes on to gtest, which fails the test.
    try {
        o.status = row.run(b);
        // The output is taken only for a non-zero status, so a command that succeeds leaves the
        // message empty.
        if (o.status != 0)
            o.message = b.output;
    } catch (const StepError& e) {
        o.threw = true;
        o.message = e.what();
    }
    return o;
}

// The limit on any file's size in FullDisk rows, in bytes; those rows expect writes that go past
// it to fail.
constexpr rlim_t fullDiskLimit = 1000;

// Runs the row in a child process with fewer rights or a file size limit, and reads
// its outcome back through a pipe.
Outcome runInChild(Bench& b, const Row& row)
{
    // The child writes its outcome into fds[1], and the parent reads fds[0] until end of file.
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        // Each side closes the pipe end it does not use, so the parent's read ends when the child
        // exits.
        close(fds[0]);
        // Only root needs to drop its rights, since another user is already bound by file
        // permissions. setgid must come before setuid, because after setuid the process may no
        // longer change its group. Exit status 3 tells the parent that the drop failed.
        if (row.as == As::Unprivileged && geteuid() == 0) {
            const uid_t nobody = 65534;
            if (setgid(nobody) != 0 || setuid(nobody) != 0)
                _exit(3);
        }
        if (row.as == As::FullDisk) {
            // With SIGXFSZ ignored, a write past the limit fails with an error that the step can
            // report, instead of the signal ending the child.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{fullDiskLimit, fullDiskLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // The row runs on the child's copy of the bench. Its changes in memory never reach the
        // parent, which is why check callbacks are not run for these rows; the files it changes
        // are seen by both processes.
        const Outcome o = runRow(b, row);
        // Encoded as the thrown flag, the status, a newline and the message. A step that threw
        // with status 0 gives "10\n" followed by its message. The message may hold newlines, and
        // only the first newline separates.
        const std::string bytes = std::string(1, o.threw ? '1' : '0') + std::to_string(o.status) + "\n" + o.message;
        const ssize_t written = write(fds[1], bytes.data(), bytes.size());
        // Leaving through _exit instead of returning keeps the child from unwinding into the test,
        // where it would remove the bench folder or go on to further rows. Status 4 marks a short
        // write.
        _exit(written == ssize_t(bytes.size()) ? 0 : 4);
    }
    close(fds[1]);
    std::string bytes;
    char buffer[4096];
    // Reads until end of file, in pieces of up to 4096 bytes.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, std::size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that was killed, failed to drop its rights, wrote short or wrote nothing fails the
    // test setup rather than giving a row outcome.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes.empty())
        throw std::runtime_error("the row's child process failed");
    Outcome o;
    o.threw = bytes[0] == '1';
    const auto newline = bytes.find('\n');
    // The status digits lie between the flag byte and the first newline.
    o.status = std::stoi(bytes.substr(1, newline - 1));
    o.message = bytes.substr(newline + 1);
    return o;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    // Each search resumes after the inserted text, so a replacement that itself contains from is
    // not replaced again.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// Whether text matches pattern as a whole, "*" matching any text.
bool globMatches(std::string_view pattern, std::string_view text)
{
    // For pattern a*c and text abc, the prefix a matches, and the rest c is tried against bc and
    // then c, which matches. The loop starts at star because the prefix used that many characters,
    // and it runs up to the text's end so that the rest may match empty text. Later stars are
    // handled by the recursion.
    const auto star = pattern.find('*');
    if (star == std::string_view::npos)
        return pattern == text;
    if (!text.starts_with(pattern.substr(0, star)))
        return false;
    const std::string_view rest = pattern.substr(star + 1);
    for (std::size_t at = star; at <= text.size(); ++at)
        if (globMatches(rest, text.substr(at)))
            return true;
    return false;
}

bool messageMatches(const Bench& b, const std::string& expected, const std::string& actual)
{
    // A leading ~ marks a pattern; it is stripped before the placeholders are filled in. A message
    // without it must match exactly.
    const bool pattern = !expected.empty() && expected[0] == '~';
    std::string text = pattern ? expected.substr(1) : expected;
    text = replaceAll(text, "{prog}", b.prog);
    text = replaceAll(text, "{user}", b.user);
    text = replaceAll(text, "{addon}", testsupport::slashed(b.addon()));
    return pattern ? globMatches(text, actual) : text == actual;
}

// Reads the files below prog that keep names into a map keyed prog/<name>; it is compared before
// and after the row.
std::map<std::string, std::string> kept(const Bench& b, const std::vector<std::string>& keep)
{
    std::map<std::string, std::string> files;
    for (const auto& relative : keep) {
        if (relative == "*") {
            for (auto& [name, bytes] : testsupport::snapshot(b.dir / "prog"))
                files["prog/" + name] = std::move(bytes);
            continue;
        }
        const fs::path file = b.dir / "prog" / relative;
        // A missing file is recorded as (missing), so a file that appears or disappears also
        // counts as a change.
        files["prog/" + relative] = fs::exists(file) ? readFile(file) : "(missing)";
    }
    return files;
}

// Gives the batches the runner of this build, and restores the process's state that
// some steps change (current folder, failing writes, another runner).
class RowScope {
public:
    // Remembers the current folder at construction; the destructor returns to it even when a row
    // fails by exception.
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
    // Declared first, so its runner and its restored state cover the bench's whole life, the row's
    // prepare included.
    RowScope scope;
    Bench b;
    row.prepare(b);
    // The whole user folder is captured byte for byte; every row, whatever its outcome, must leave
    // it identical.
    const auto userBefore = testsupport::snapshot(b.dir / "user");
    const auto keptBefore = kept(b, row.keep);

    // Rows that need fewer rights or a file size limit run in a forked child, so the dropped user
    // or the limit does not stay with the test process.
    const Outcome o = row.as == As::Usual ? runRow(b, row) : runInChild(b, row);

    switch (row.expect.kind) {
    case Expect::Kind::Nothing:
        // Expectations rather than assertions, so that a wrong outcome still lets the file checks
        // below run.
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

    // The step may have entered another folder, so the checks below start from the bench's own
    // folder.
    fs::current_path(b.dir.path());
    EXPECT_TRUE(testsupport::snapshot(b.dir / "user") == userBefore) << "the user's files changed";
    EXPECT_TRUE(kept(b, row.keep) == keptBefore) << "a program file that must stay changed";
    const auto half = testsupport::halfWrittenFiles(b.dir.path());
    // gtest streams the message only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(half.empty()) << "half-written: " << half.front();
    // check looks at the bench in memory, which only a row run in this process has changed.
    if (row.as == As::Usual && row.check)
        row.check(b);
}

// Helpers for rows.

void waitUntilEnded(platform::BatchProcess batch)
{
    // An ASSERT in a void helper returns only from the helper; the failure is still recorded, and
    // the row's later checks report what followed.
    ASSERT_TRUE(testsupport::waitUntilEnded(batch)) << "the batch did not end";
}

// The wait of the window and the command line, polled quickly; a failed wait is the
// message box it shows.
void waitFor(packing::ArchiveWait& wait)
{
    packing::WaitPolicy policy;
    // The wait polls every 10 ms and gives up after a minute.
    policy.interval = std::chrono::milliseconds(10);
    policy.timeLimit = std::chrono::seconds(60);
    const packing::WaitStatus status = packing::waitBlocking(wait, policy);
    // Any state other than Done becomes a StepError carrying the wait's message, so the row sees
    // it as a message box.
    if (status.state != packing::WaitStatus::State::Done)
        throw StepError(status.message);
}

int cli(Bench& b, std::vector<std::string> args)
{
    // Every command runs against the bench's program folder, which is put before the command's own
    // arguments.
    args.insert(args.begin(), {"--program-folder", b.prog});
    std::ostringstream out, err;
    // Standard output is dropped. Only the error stream reaches the bench, where runRow reads it
    // for a non-zero status.
    const int status = cli::runCommand(cli::parseCommandLine(args), b.prog, out, err);
    b.output = err.str();
    return status;
}

bool sameProject(const project::MapProject& a, const project::MapProject& b)
{
    // Compares only these fields; others, such as mergeMapArchive and addonBackupPath, are left
    // out.
    return a.mapFolder == b.mapFolder && a.sourceMapFolder == b.sourceMapFolder && a.mapName == b.mapName
        && a.gamePath == b.gamePath && a.worldSize == b.worldSize && a.mapScale == b.mapScale
        && a.archiveBaseName == b.archiveBaseName && a.addonArchivePath == b.addonArchivePath;
}

// A project that an unchanged-project check compares against.
project::MapProject g_before;

// Must run in prepare, or inside the step just before the call under test, so that unchanged
// compares against the state right before that call.
void remember(const Bench& b)
{
    g_before = b.project;
}

void unchanged(Bench& b)
{
    EXPECT_TRUE(sameProject(b.project, g_before)) << "the project changed";
}

// A spawn script of about size bytes: position lines, four in ten of them ending in CR
// alone, with comment lines between.
std::string bigSpawnScript(std::size_t size)
{
    std::string text;
    text.reserve(size + 64);
    // The size is checked before each line, so the text may pass size by the last position line
    // and its comment.
    for (std::size_t i = 0; text.size() < size; ++i) {
        // For i = 0 the line is Object.absolutePosition 0.5/22.25/0, and for i = 1 it is
        // 1.5/22.25/1. The first coordinate repeats after 4096 lines and the last after 977.
        text += "Object.absolutePosition " + std::to_string(i % 4096) + ".5/22.25/" + std::to_string(i % 977);
        text += (i % 10 < 4) ? "\r" : "\r\n";
        // A comment line follows every third position line, starting with the first.
        if (i % 3 == 0)
            text += "rem ObjectTemplate.setTeam 1\r\n";
    }
    return text;
}

std::string garbage(std::size_t size, unsigned seed)
{
    // A fixed seed gives the same bytes on every run, so a failing row can be repeated.
    std::mt19937 engine(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = char(engine() & 0xff);
    return bytes;
}

// A level folder below the user's folder whose path is about length characters long.
std::string deepFolder(Bench& b, std::size_t length)
{
    std::string folder = b.user;
    // Adds components of 190 letters plus an index and a slash while more than 201 characters are
    // missing. Each component stays below the 255-character name limit.
    for (int i = 0; folder.size() + 201 < length; ++i)
        folder += std::string(190, char('a' + i % 26)) + std::to_string(i) + "/";
    // Fills up with z's so that the folder, final slash included, is exactly length characters
    // long. While the index stays below 100, the loop's bound leaves between 7 and 200 z's.
    folder += std::string(length - folder.size() - 1, 'z') + "/";
    return folder;
}

// The message for inspection looking for the terrain script in the program folder's own Berlin
// level, which no batch has unpacked.
const std::string terrainBerlin = "Cannot open file \"{prog}bf1942/levels/Berlin/init/terrain.con\".";

void mergeChosen(Bench& b)
{
    // Both of the user's archives are packed from the fixture map and picked for the merge.
    packing::chooseMergeMapArchive(b.project, b.archive("Berlin.rfa"));
    packing::chooseMergeAddonArchive(b.project, b.archive("Berlin_001.rfa"));
}

// The fixture map packed as the user's archive, then moved into the Network folder.
void inNetwork(Bench& b, const std::string& file)
{
    b.archive(file, "Berlin");
    // Packed under user/ first and then moved, so the archive lies in the Network folder and
    // nowhere in the user's folder.
    fs::rename(b.dir / "user" / file, b.dir / "prog/Network" / file);
}

// The batches run through a script that runs body (with $batch, the batch file's name)
// and then this build's runner, unless body ends first.
void runnerScript(Bench& b, const std::string& body)
{
    const fs::path script = b.dir / "runner.sh";
    // The last argument becomes $batch, and then body runs. Unless body exits or kills the shell,
    // exec hands all the arguments to this build's runner. A false test at the head of body only
    // skips the rest of that command list.
    writeFile(script,
              "#!/bin/sh\nfor a; do batch=$a; done\n" + body
                  + "\nexec " TARVELON_BUILD_ROOT "/tarvelon-batch \"$@\"\n");
    // Only the owner's rights, execute included, so the runner can be started.
    fs::permissions(script, fs::perms::owner_all);
    // The row's later batches all go through this script.
    platform::setBatchRunner(script.string());
}

// "Connect map and addon" with its wait.
void connect(Bench& b, packing::MergeOptions options)
{
    packing::MergePacking merge(b.project, options);
    waitFor(merge);
}

// "Unpack" as it ends well.
void unpacked(Bench& b)
{
    waitUntilEnded(packing::unpackForMerge(b.project));
}

packing::MergeOptions options(bool fix, packing::AddonHandling handling)
{
    packing::MergeOptions o;
    o.fixOldAddon = fix;
    o.handling = handling;
    return o;
}

void noFile(const Bench& b, const std::string& programPath)
{
    // Checked through the host path, so a program path in any case and with backslashes finds the
    // file.
    EXPECT_FALSE(fs::exists(b.host(programPath))) << programPath;
}

void hasFile(const Bench& b, const std::string& programPath)
{
    EXPECT_TRUE(fs::exists(b.host(programPath))) << programPath;
}

void unpackInto(Bench& b, const std::string& archive)
{
    // The target starts empty; the refusing rows check that it stays empty.
    fs::create_directories(b.dir / "target");
    rfa::ExtractOptions o;
    o.threads = 2;
    rfa::extractArchive(b.host(archive), b.dir / "target", o);
}

void start(Bench& b)
{
    generate::generateAddonScripts(b.project, false, false);
}

// Readable and enterable, but no file can be made in it.
void readOnly(const fs::path& folder)
{
    // Owner and others keep read and execute but no write bit. The rows using this run
    // unprivileged, because root would ignore the missing bit.
    fs::permissions(folder,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
}

// The state file of a first packing into the user's "out" folder, with the game folder
// "game" beside it, and the "pack.bat" of that first packing.
void pathmapState(Bench& b)
{
    // Four lines: the addon folder, the game folder, the addon archive path without .rfa, and the
    // level name.
    writeFile(b.dir / "prog/temp/pathf.tvl",
              b.addon() + "\r\n" + b.user + "game\\\r\n" + b.user + "out\\Berlin_001\r\nBerlin\r\n");
    // The matching pack.bat, built by the function that the first packing uses, so the two files
    // agree as they would after a real first packing.
    writeFile(b.dir / "prog/pack.bat",
              project::firstPackLines(b.prog, "Berlin", b.user + "out\\Berlin_001").toBytesWithoutFinalBreak());
}

// A 2048 map in the area editor with its first point at (100, 50) and its second at
// second.
void twoPoints(Bench& b, areas::Pixel second)
{
    b.project.worldSize = 2048;
    b.project.mapScale = 4;
    b.editor.beginArea();
    b.editor.placePoint(areas::PointId::First, {100, 50});
    // Only the first point is applied. The second is placed but left open for the row to move or
    // apply.
    b.editor.applyFirstPoint();
    b.editor.placePoint(areas::PointId::Second, second);
}

// A step text that moving a point refuses; the point stays where it was.
Row badStep(const char* input, const char* step, areas::Direction direction, const std::string& text)
{
    return {input,
            step,
            [](Bench&) {},
            logic([direction, text](Bench& b) { b.editor.move(direction, text); }),
            box("'" + text + "' is not a valid integer value."),
            {"*"},
            [](Bench& b) { EXPECT_EQ(b.editor.capture().point(areas::PointId::Second), areas::secondPointStart); }};
}

// One area with an empty name, which the rows expect the areas file reader to refuse as areas[0].
const char* const noAreas = "[{\"name\": \"\", \"first\": [1, 1], \"second\": [2, 2]}]";

std::vector<Row> rows()
{
    using H = packing::AddonHandling;
    using intake::SourceKind;
    return {
        // The game folder and "memory.tvl", read at start-up (FormShow stops with it).
        {"memory.tvl that cannot be read",
         "start-up restore (FormShow)",
         [](Bench& b) {
             writeFile(b.dir / "prog/memory.tvl", "D:\\Games\\BF1942\\");
             // No rights at all; the row runs unprivileged because root could still read the file.
             fs::permissions(b.dir / "prog/memory.tvl", fs::perms::none);
         },
         logic([](Bench& b) { project::restoreGameFolder(b.project); }),
         box("Cannot open file \"{prog}memory.tvl\"."),
         {"memory.tvl"},
         {},
         As::Unprivileged},
        {"read-only program folder",
         "Button5Click (memory.tvl)",
         [](Bench& b) {
             writeFile(b.dir / "prog/memory.tvl", "D:\\Games\\BF1942\\");
             // Only the folder is read-only, yet the message still names the file.
             readOnly(b.dir / "prog");
         },
         logic([](Bench& b) { project::confirmGameFolder(b.project, "D:\\Other\\"); }),
         box("Cannot create file \"{prog}memory.tvl\"."),
         {"*"},
         {},
         As::Unprivileged},
        {"full disk (failing write)",
         "Button5Click (memory.tvl)",
         [](Bench& b) { writeFile(b.dir / "prog/memory.tvl", "D:\\Games\\BF1942\\"); },
         logic([](Bench& b) {
             // Set inside the step so that prepare's own writes succeed; RowScope switches it off
             // again.
             platform::testing::setWritesFail(true);
             project::confirmGameFolder(b.project, "D:\\Other\\");
         }),
         box("Cannot create file \"{prog}memory.tvl\"."),
         {"memory.tvl"}},

        // Map source selection.
        {"full disk at unpack.bat",
         "Image12Click (archive)",
         [](Bench& b) {
             b.archive();
             b.project.mapFolder = "D:\\earlier\\";
             b.project.archiveBaseName = "earlier";
         },
         logic([](Bench& b) {
             platform::testing::setWritesFail(true);
             intake::chooseArchive(b.project, b.user + "Berlin.rfa");
         }),
         box("Cannot create file \"{prog}unpack.bat\"."),
         {"*"},
         [](Bench& b) {
             // The archive's name is taken before the failing write, while the folder and the base
             // name keep their earlier values.
             EXPECT_EQ(b.project.mapName, "Berlin.rfa");
             EXPECT_EQ(b.project.mapFolder, "D:\\earlier\\");
             EXPECT_EQ(b.project.archiveBaseName, "earlier");
         }},
        {"read-only program folder",
         "Image12Click (archive)",
         [](Bench& b) {
             b.archive();
             readOnly(b.dir / "prog");
         },
         logic([](Bench& b) { intake::chooseArchive(b.project, b.user + "Berlin.rfa"); }),
         box("Cannot create file \"{prog}unpack.bat\"."),
         {"*"},
         {},
         As::Unprivileged},
        {"a batch file the shell cannot start",
         "Image12Click (archive), then OK",
         [](Bench& b) { b.archive(); },
         logic([](Bench& b) {
             // A runner that does not exist, so the batch cannot start. Choosing still returns
             // normally, and inspection then fails on the files that the batch never made.
             platform::setBatchRunner((b.dir / "no-such-runner").string());
             const platform::BatchProcess batch = intake::chooseArchive(b.project, b.user + "Berlin.rfa");
             EXPECT_FALSE(batch.started());
             // Remembered after choosing, so the check covers only what inspection changes.
             remember(b);
             intake::inspectMap(b.project, SourceKind::Archive);
         }),
         box(terrainBerlin),
         {},
         unchanged},
        {"an archive whose table is garbage",
         "Image12Click (archive)",
         [](Bench& b) {
             // An archive file of 3000 random bytes, from seed 1.
             writeFile(b.dir / "user/Berlin.rfa", garbage(3000, 1));
             remember(b);
         },
         logic([](Bench& b) { intake::chooseArchive(b.project, b.user + "Berlin.rfa"); }),
         box("~The archive \"{user}Berlin.rfa\" is damaged: *"),
         {"*"},
         [](Bench& b) {
             unchanged(b);
             // The refusal comes before unpack.bat is written.
             noFile(b, b.prog + "unpack.bat");
         }},
        {"an archive whose level folder is not named like the file",
         "Image12Click (archive)",
         [](Bench& b) {
             // Packed with its entries under bf1942/levels/Paris, although the file is named
             // Berlin.rfa.
             b.archive("Berlin.rfa", "Paris");
             remember(b);
         },
         logic([](Bench& b) { intake::chooseArchive(b.project, b.user + "Berlin.rfa"); }),
         box("~The archive \"{user}Berlin.rfa\" is refused: its entry \"bf1942/levels/Paris/*\" lies outside the "
             "level folder \"bf1942/levels/Berlin/\"*"),
         {"*"},
         [](Bench& b) {
             unchanged(b);
             noFile(b, b.prog + "unpack.bat");
         }},
        {"a map name with a command-interpreter special character (archive)",
         "Image12Click (archive)",
         [](Bench& b) {
             // The & lands in the map name, which unpack.bat would carry.
             b.archive("Ber&lin.rfa");
             remember(b);
         },
         logic([](Bench& b) { intake::chooseArchive(b.project, b.user + "Ber&lin.rfa"); }),
         box("~Cannot use \"Ber&lin.rfa\" in a batch file: *Rename the archive."),
         {"*"},
         unchanged},
        {"a map name with a command-interpreter special character (level folder)",
         "Image12Click (unpacked)",
         [](Bench& b) {
             // A level folder whose name holds %.
             b.map("Ber%lin");
             remember(b);
         },
         logic([](Bench& b) { intake::chooseUnpackedMap(b.project, b.user + "Ber%lin\\init.con"); }),
         box("~Cannot use \"Ber%lin\" in a batch file: *Rename the level folder."),
         {"*"},
         unchanged},

        // Map inspection.
        {"no map picked (empty mapFolder)",
         "Button1Click (OK)",
         [](Bench& b) {
             // The current folder is empty and no map folder was chosen, so the relative terrain
             // path finds nothing.
             b.enterEmptyFolder();
             remember(b);
         },
         logic([](Bench& b) { intake::inspectMap(b.project, SourceKind::Archive); }),
         box("Cannot open file \"init/terrain.con\"."),
         {"*"},
         unchanged},
        {"a terrain script without a world size line",
         "Button1Click (OK)",
         [](Bench& b) {
             intake::chooseUnpackedMap(b.project, b.map());
             // The first size line has a trailing blank, and the second has a leading tab and
             // another size. The row expects 4096 and scale 8, the same values as for binary
             // garbage, so neither line is taken.
             writeFile(b.dir / "user/Berlin/init/terrain.con",
                       "GeometryTemplate.worldSize 2048 \r\n\tGeometryTemplate.worldSize 1024\r\n");
         },
         logic([](Bench& b) { intake::inspectMap(b.project, SourceKind::Unpacked); }),
         nothing(),
         {"*"},
         [](Bench& b) {
             EXPECT_EQ(b.project.worldSize, 4096);
             EXPECT_EQ(b.project.mapScale, 8);
         }},
        {"a terrain script that links to a file outside the level",
         "Button1Click (OK)",
         [](Bench& b) {
             intake::chooseUnpackedMap(b.project, b.map());
             writeFile(b.dir / "user/secret.con", "GeometryTemplate.worldSize 1024\r\n");
             fs::remove(b.dir / "user/Berlin/init/terrain.con");
             // terrain.con becomes a link to a file beside the level folder.
             fs::create_symlink(b.dir / "user/secret.con", b.dir / "user/Berlin/init/terrain.con");
             remember(b);
         },
         logic([](Bench& b) { intake::inspectMap(b.project, SourceKind::Unpacked); }),
         box("The file \"{user}Berlin\\init\\terrain.con\" is a link that leads outside the level folder "
             "\"{user}Berlin\\\"; it is not read."),
         {"*"},
         unchanged},
        {"a terrain script that is binary garbage",
         "Button1Click (OK)",
         [](Bench& b) {
             intake::chooseUnpackedMap(b.project, b.map());
             // 64 KiB of random bytes, from seed 2.
             writeFile(b.dir / "user/Berlin/init/terrain.con", garbage(1 << 16, 2));
         },
         logic([](Bench& b) { intake::inspectMap(b.project, SourceKind::Unpacked); }),
         nothing(),
         {"*"},
         [](Bench& b) {
             EXPECT_EQ(b.project.worldSize, 4096);
             EXPECT_EQ(b.project.mapScale, 8);
         }},

        // The generation run.
        {"no bf1942\\levels folder in the program folder",
         "Button2Click (Start)",
         [](Bench& b) {
             b.inspected();
             // The whole bf1942 tree is removed, so the generation cannot enter its levels folder.
             fs::remove_all(b.dir / "prog/bf1942");
         },
         logic([](Bench& b) { generate::generateAddonScripts(b.project, true, true); }),
         box("I/O error: cannot enter folder \"{prog}bf1942/levels/\"."),
         {"*"}},
        {"a file where the addon's GameTypes folder belongs",
         "Button2Click (Start)",
         [](Bench& b) {
             b.inspected();
             // A plain file named like the folder GameTypes, so Coop.con cannot be written below
             // it.
             writeFile(b.dir / "prog/bf1942/levels/Berlin_001/GameTypes", "not a folder");
         },
         logic(start),
         box("Cannot create file \"{addon}GameTypes/Coop.con\"."),
         {"bf1942/levels/Berlin_001/GameTypes"},
         [](Bench& b) {
             hasFile(b, b.addon() + "ai.con");
             hasFile(b, b.addon() + "Coop.con");
             noFile(b, b.addon() + "AIPathFinding.con");
         }},
        {"no temp folder in the program folder",
         "Button2Click (Start)",
         [](Bench& b) {
             b.inspected();
             fs::remove_all(b.dir / "prog/temp");
         },
         logic(start),
         box("Cannot create file \"{prog}temp/stats.tvl\"."),
         {},
         [](Bench& b) {
             // Together with the neighbouring rows, these checks pin the order of writes: ai.con,
             // then temp/stats.tvl, then Coop.con and GameTypes/Coop.con, and later
             // AIPathFinding.con.
             hasFile(b, b.addon() + "ai.con");
             noFile(b, b.addon() + "Coop.con");
         }},
        {"a folder named ai.con in the addon",
         "Button2Click (Start)",
         [](Bench& b) {
             b.inspected();
             // A folder stands where the file ai.con belongs; the failure comes before stats.tvl
             // is written.
             fs::create_directories(b.dir / "prog/bf1942/levels/Berlin_001/ai.con");
         },
         logic(start),
         box("Cannot create file \"{addon}ai.con\"."),
         {},
         [](Bench& b) { noFile(b, b.prog + "temp/stats.tvl"); }},
        {"a map without ControlPoints.con",
         "Button2Click (Start)",
         [](Bench& b) {
             b.map();
             // Without ControlPoints.con the run still ends well; it only leaves that script out.
             fs::remove(b.dir / "user/Berlin/conquest/ControlPoints.con");
             b.inspected();
         },
         logic(start),
         nothing(),
         {},
         [](Bench& b) {
             noFile(b, b.addon() + "SinglePlayer\\ControlPoints.con");
             hasFile(b, b.addon() + "AIPathFinding.con");
         }},
        {"a missing AI template",
         "Button2Click (Start)",
         [](Bench& b) {
             b.inspected();
             // One AI template is removed. AI\conditions.con is written before that template is
             // needed, and AI\prerequisites.con is not written.
             fs::remove(b.dir / "prog/temp/con files/strategies.con");
         },
         logic(start),
         box("Cannot open file \"{prog}temp/con files/strategies.con\"."),
         {},
         [](Bench& b) {
             hasFile(b, b.addon() + "AI\\conditions.con");
             noFile(b, b.addon() + "AI\\prerequisites.con");
         }},
        {"a map without SoldierSpawns.con",
         "Button2Click (Start)",
         [](Bench& b) {
             b.map();
             // Without SoldierSpawns.con no folder holds both spawn scripts, and the run stops
             // before ai.con.
             fs::remove(b.dir / "user/Berlin/conquest/SoldierSpawns.con");
             b.inspected();
         },
         logic(start),
         box("The level \"Berlin\" has no map scripts: none of its folders Conquest, SinglePlayer, Coop, TDM, Ctf in "
             "\"{user}Berlin/\" holds both SoldierSpawns.con and ObjectSpawns.con."),
         {"*"},
         [](Bench& b) { noFile(b, b.addon() + "ai.con"); }},
        {"a map script that links to a file outside the level",
         "Button2Click (Start)",
         [](Bench& b) {
             b.map();
             writeFile(b.dir / "user/secret/id_rsa", "PRIVATE KEY");
             fs::remove(b.dir / "user/Berlin/conquest/ControlPointTemplates.con");
             // ControlPointTemplates.con becomes a link to a file outside the level.
             fs::create_symlink(b.dir / "user/secret/id_rsa", b.dir / "user/Berlin/conquest/ControlPointTemplates.con");
             b.inspected();
         },
         logic(start),
         box("~The file \"{user}Berlin*Conquest\\ControlPointTemplates.con\" is a link that leads outside the level "
             "folder \"{user}Berlin*\"; it is not read."),
         {},
         [](Bench& b) {
             noFile(b, b.addon() + "SinglePlayer\\ControlPointTemplates.con");
             noFile(b, b.addon() + "AIPathFinding.con");
         }},
        {"a map script that links to another file of the level",
         "Button2Click (Start)",
         [](Bench& b) {
             b.map();
             fs::rename(b.dir / "user/Berlin/conquest/ControlPoints.con", b.dir / "user/Berlin/cp.con");
             // A relative link from conquest to a file in the level's own top folder, which the
             // generation follows.
             fs::create_symlink("../cp.con", b.dir / "user/Berlin/conquest/ControlPoints.con");
             b.inspected();
         },
         logic(start),
         nothing(),
         {},
         [](Bench& b) { hasFile(b, b.addon() + "SinglePlayer\\ControlPoints.con"); }},
        {"a SoldierSpawns.con that cannot be read",
         "Button2Click (Start)",
         [](Bench& b) {
             b.map();
             // Unreadable, and the row runs unprivileged because root would read the file anyway.
             fs::permissions(b.dir / "user/Berlin/conquest/SoldierSpawns.con", fs::perms::none);
             b.inspected();
             // The run itself may write its addon and state files.
             fs::permissions(b.dir / "prog", fs::perms::all, fs::perm_options::add);
             for (const auto& entry : fs::recursive_directory_iterator(b.dir / "prog"))
                 fs::permissions(entry.path(), fs::perms::all, fs::perm_options::add);
         },
         logic(start),
         // The level's own file, which the user can mend; not the addon's copy of it.
         box("Cannot open file \"{user}Berlin/conquest/SoldierSpawns.con\"."),
         {},
         {},
         As::Unprivileged},
        {"a spawn script without position lines",
         "Button2Click (Start)",
         [](Bench& b) {
             b.map();
             // The script holds only a comment line.
             writeFile(b.dir / "user/Berlin/conquest/SoldierSpawns.con", "rem no soldiers\r\n");
             b.inspected();
         },
         logic(start),
         nothing(),
         {},
         [](Bench& b) {
             const std::string script = readFile(b.host(b.addon() + "AIPathFinding.con"));
             // The spawn point line is written with nothing after the count.
             EXPECT_NE(script.find("ai.setMapSpawnPoints 1 \r\n"), std::string::npos);
         }},
        {"a folder named AIPathFinding.con in the addon",
         "Button2Click (Start)",
         [](Bench& b) {
             b.inspected();
             fs::create_directories(b.dir / "prog/bf1942/levels/Berlin_001/AIPathFinding.con");
         },
         logic(start),
         box("Cannot create file \"{addon}AIPathFinding.con\"."),
         {},
         [](Bench& b) { noFile(b, b.addon() + "AI\\StrategicAreas.con"); }},
        {"a spawn script of 50 MB",
         "Button2Click (Start)",
         [](Bench& b) {
             b.map();
             // 50 MiB of position lines; the step expects one notice saying that only the first
             // 1000 were used.
             writeFile(b.dir / "user/Berlin/conquest/SoldierSpawns.con", bigSpawnScript(50u << 20));
             b.inspected();
         },
         logic([](Bench& b) {
             const auto result = generate::generateAddonScripts(b.project, false, false);
             ASSERT_EQ(result.notices.size(), 1u);
             EXPECT_NE(result.notices[0].find("only the first 1000 were used"), std::string::npos);
         }),
         nothing(),
         {},
         [](Bench& b) {
             const std::string script = readFile(b.host(b.addon() + "AIPathFinding.con"));
             // The first two points come from the first two lines, both of which end in CR alone.
             EXPECT_NE(script.find("ai.setMapSpawnPoints 1 0.5/0,1.5/1,"), std::string::npos);
         }},
        {"full disk (files limited to 1000 bytes) over an earlier addon",
         "Button2Click (Start)",
         [](Bench& b) {
             b.generated();
             // An earlier ai.con that the full disk must leave as it was, since it is in keep.
             writeFile(b.host(b.addon() + "ai.con"), "the earlier ai.con\r\n");
         },
         logic(start),
         box("Cannot create file \"{addon}ai.con\"."),
         {"bf1942/levels/Berlin_001/ai.con", "temp/stats.tvl"},
         {},
         As::FullDisk},
        {"a map folder path of 4,000 characters",
         "Image12Click, OK and Start",
         [](Bench& b) {
             const std::string folder = deepFolder(b, 4000);
             fs::create_directories(folder);
             testsupport::copyFixture("generate/small-map/map", folder);
             writeFile(fs::path(folder) / "init/terrain.con", "GeometryTemplate.worldSize 1024\r\n");
             writeFile(fs::path(folder) / "init.con", "");
             b.project.mapFolder = folder;  // where the check finds it
         },
         logic([](Bench& b) {
             const std::string folder = b.project.mapFolder;
             ASSERT_EQ(folder.size(), 4000u);
             // Cleared again so that chooseUnpackedMap starts from an empty project; the folder
             // already ends in a slash.
             b.project.mapFolder.clear();
             intake::chooseUnpackedMap(b.project, folder + "init.con");
             intake::inspectMap(b.project, SourceKind::Unpacked);
             b.project.mapName = "Berlin";  // the addon's name; the deep level's own is 190 letters long
             generate::generateAddonScripts(b.project, true, false);
         }),
         nothing(),
         {},
         [](Bench& b) {
             EXPECT_EQ(b.project.sourceMapFolder.size(), 4000u);
             EXPECT_EQ(b.project.worldSize, 1024);
             hasFile(b, b.addon() + "SinglePlayer\\SoldierSpawns.con");
             hasFile(b, b.addon() + "AIPathFinding.con");
         }},

        // The script editor.
        {"an entry whose file the map did not have",
         "ListBox1Click",
         [](Bench& b) {
             b.map();
             fs::remove(b.dir / "user/Berlin/conquest/ControlPoints.con");
             b.generated();
         },
         logic([](Bench& b) { generate::loadScriptText(b.project.mapFolder, generate::scriptEditorEntries(), 11); }),
         box("Cannot open file \"{addon}SinglePlayer/ControlPoints.con\"."),
         {"*"}},
        {"no entry selected",
         "Button3Click (save)",
         [](Bench& b) { b.generated(); },
         logic(
             [](Bench& b) { generate::saveScriptText(b.project.mapFolder, generate::scriptEditorEntries(), -1, "x"); }),
         box("List index out of bounds (-1)."),
         {"*"}},
        {"no entry in the list (before Start)",
         "Button3Click (save)",
         [](Bench&) {},
         logic([](Bench& b) { generate::saveScriptText(b.project.mapFolder, {}, 0, "x"); }),
         box("List index out of bounds (0)."),
         {"*"}},
        {"a write-protected script",
         "Button3Click (save)",
         [](Bench& b) {
             b.generated();
             // Coop.con, entry 2, loses its write bit.
             fs::permissions(b.host(b.addon() + "Coop.con"), fs::perms::owner_read);
         },
         logic(
             [](Bench& b) { generate::saveScriptText(b.project.mapFolder, generate::scriptEditorEntries(), 2, "x"); }),
         box("Cannot create file \"{addon}Coop.con\"."),
         {"*"}},
        {"full disk (failing write)",
         "Button3Click (save)",
         [](Bench& b) { b.generated(); },
         logic([](Bench& b) {
             platform::testing::setWritesFail(true);
             // Entry 0 is ai.con, as the expected message shows.
             generate::saveScriptText(b.project.mapFolder, generate::scriptEditorEntries(), 0, "changed");
         }),
         box("Cannot create file \"{addon}ai.con\"."),
         {"*"}},

        // The area editor.
        badStep("step text \"abc\"", "Label4z (move left)", areas::Direction::Left, "abc"),
        badStep("step text empty", "Label4z (move left)", areas::Direction::Left, ""),
        badStep("step text \"1.5\"", "Label7z (move down)", areas::Direction::Down, "1.5"),
        badStep("step text \"99999999999\" (beyond 32 bits)", "Label6z (move right)", areas::Direction::Right,
                "99999999999"),
        {"an empty area name",
         "Label9zClick (OK of the area panel)",
         [](Bench& b) {
             twoPoints(b, {60, 90});
             // applyArea must succeed before a name can be recorded; here the two points differ in
             // both coordinates.
             ASSERT_TRUE(b.editor.applyArea(b.project));
         },
         logic([](Bench& b) {
             areas::AreaProperties p;
             p.priorityText = "50";
             p.side = areas::Side::Team1;
             // No name is set, so the record is refused and the properties panel stays open.
             b.editor.recordArea(p);
         }),
         box("Enter a valid name"),
         {"*"},
         [](Bench& b) {
             EXPECT_TRUE(b.editor.recorded().entries().empty());
             EXPECT_TRUE(b.editor.capture().propertiesShown());
         }},
        {"the priority field's initial text",
         "Label9zClick (OK of the area panel)",
         [](Bench& b) {
             twoPoints(b, {60, 90});
             ASSERT_TRUE(b.editor.applyArea(b.project));
         },
         logic([](Bench& b) {
             areas::AreaProperties p;
             p.name = "Bunker";
             // The field's initial hint text is given as the priority.
             p.priorityText = "Priority (from 1 - 200)";
             p.side = areas::Side::Team1;
             b.editor.recordArea(p);
         }),
         box("'Priority (from 1 - 200)' is not a valid integer value."),
         {"*"},
         [](Bench& b) {
             // The name is remembered although the area is refused, and nothing is recorded.
             EXPECT_EQ(b.editor.recorded().lastName(), "Bunker");
             EXPECT_TRUE(b.editor.recorded().entries().empty());
             EXPECT_TRUE(b.editor.recorded().createLines().empty());
         }},
        {"two points in one column",
         "Label8zClick (apply the current area)",
         [](Bench& b) {
             // Both points lie at x = 100, so applying refuses without a message and the bars stay
             // shown.
             twoPoints(b, {100, 90});
         },
         logic([](Bench& b) { EXPECT_FALSE(b.editor.applyArea(b.project)); }),
         nothing(),
         {"*"},
         [](Bench& b) {
             EXPECT_TRUE(b.editor.capture().barsShown());
             EXPECT_FALSE(b.editor.capture().propertiesShown());
         }},
        {"an addon without its AI folder",
         "Label16zClick (last Next one)",
         [](Bench& b) {
             // The addon folder exists, but not its AI folder.
             fs::create_directories(b.dir / "prog/bf1942/levels/Berlin_001");
             b.project.mapFolder = b.addon();
             twoPoints(b, {60, 90});
             ASSERT_TRUE(b.editor.applyArea(b.project));
             areas::AreaProperties p;
             p.name = "Bunker";
             p.priorityText = "50";
             p.side = areas::Side::Team1;
             b.editor.recordArea(p);
             b.editor.openNeighbourWalk();
         },
         logic([](Bench& b) { b.editor.nextNeighbour(b.project, {false}); }),
         box("Cannot create file \"{addon}AI/StrategicAreas.con\"."),
         {"*"},
         [](Bench& b) {
             // Nothing is lost: once the folder is back, "Next one" writes the script.
             fs::create_directories(b.dir / "prog/bf1942/levels/Berlin_001/AI");
             EXPECT_EQ(b.editor.nextNeighbour(b.project, {false}).next, areas::WalkNext::ScriptWritten);
             hasFile(b, b.addon() + "AI\\StrategicAreas.con");
         }},
        {"the banner before any area was recorded",
         "Label16zClick (Next one)",
         [](Bench& b) {
             b.project.mapFolder = b.addon();
             // The walk opens with nothing recorded, so Next one does nothing and writes no lines.
             b.editor.openNeighbourWalk();
         },
         logic([](Bench& b) { EXPECT_EQ(b.editor.nextNeighbour(b.project, {}).next, areas::WalkNext::Nothing); }),
         nothing(),
         {"*"},
         [](Bench& b) { EXPECT_TRUE(b.editor.walk().walkLines().empty()); }},

        // The batch runner.
        {"batch lines with & outside quotes, a missing file, an unknown command",
         "the batch runner",
         [](Bench& b) {
             writeFile(b.dir / "user/important.txt", "keep me");
             // The batch runs in the program folder.
             fs::current_path(b.dir / "prog");
         },
         [](Bench& b) {
             std::ostringstream out;
             // Four lines, each refused or failing: an & outside quotes would chain a delete, the
             // copy's source is missing, format is no known command, and a | would pipe a delete.
             // The user's file must survive, and the expected output lists the four failures in
             // this order.
             const lines::LineList lines{"rfaunpack.exe nothere.rfa & del \"" + b.user + "important.txt\"",
                                         "copy \"" + b.user + "missing.rfa\" \"x.rfa\"",
                                         "format c:", "del \"" + b.user + "important.txt\" | more"};
             const int status = platform::runBatchLines(lines, {TARVELON_BUILD_ROOT "/"}, out);
             b.output = out.str();
             return status;
         },
         exitWith(1,
                  "~*Refused: the character & outside double quotes*cannot find the file*'format' is not a "
                  "command*Refused: the character |*"),
         {"*"}},

        // The first packing.
        {"read-only program folder",
         "Label42Click (pack.bat)",
         [](Bench& b) {
             b.generated();
             fs::create_directories(b.dir / "user/out");
             readOnly(b.dir / "prog");
         },
         logic([](Bench& b) { packing::FirstPacking(b.project, b.user + "out\\Berlin_001"); }),
         box("Cannot create file \"{prog}pack.bat\"."),
         {"*"},
         {},
         As::Unprivileged},
        {"full disk at pack.bat",
         "Label42Click (pack.bat)",
         [](Bench& b) {
             b.generated();
             fs::create_directories(b.dir / "user/out");
         },
         logic([](Bench& b) {
             std::vector<int> progress;
             platform::testing::setWritesFail(true);
             try {
                 // The progress callback records each value; when pack.bat fails, only 20 must
                 // have been reported.
                 packing::FirstPacking(b.project, b.user + "out\\Berlin_001", [&](int p) { progress.push_back(p); });
             } catch (const StepError&) {
                 EXPECT_EQ(progress, std::vector<int>{20});  // packbar stays at 20
                 throw;
             }
         }),
         box("Cannot create file \"{prog}pack.bat\"."),
         {"*"}},
        {"an addon folder the tool cannot pack (removed)",
         "Label42Click (the wait)",
         [](Bench& b) {
             b.generated();
             fs::create_directories(b.dir / "user/out");
             // Without the addon folder the batch itself fails, and the wait reports that failure.
             fs::remove_all(b.host(b.addon()));
         },
         logic([](Bench& b) {
             packing::FirstPacking packing(b.project, b.user + "out\\Berlin_001");
             waitFor(packing);
         }),
         box("~The batch file \"{prog}pack.bat\" ended with a failure*"),
         {},
         [](Bench& b) { noFile(b, b.prog + "temp\\pathf.tvl"); }},
        {"no temp folder in the program folder",
         "Label42Click (state file)",
         [](Bench& b) {
             b.generated();
             // The archive path is set by hand, in place of a first packing.
             b.project.addonArchivePath = b.user + "out\\Berlin_001";
             fs::remove_all(b.dir / "prog/temp");
         },
         logic([](Bench& b) { packing::writePathmapState(b.project); }),
         box("Cannot create file \"{prog}temp/pathf.tvl\"."),
         {"*"}},
        {"a level name with a command-interpreter special character",
         "Label42Click (pack.bat)",
         [](Bench& b) { b.project.mapName = "Ber%lin"; },
         logic([](Bench& b) { packing::FirstPacking(b.project, b.user + "out\\Ber%lin_001"); }),
         box("~Cannot use \"Ber%lin*\" in a batch file: *"),
         {"*"}},

        // Pathmap import and final packing.
        {"no pathmap state file",
         "Button6Click (import)",
         [](Bench& b) { remember(b); },
         logic([](Bench& b) { packing::importPathmaps(b.project); }),
         box("Cannot open file \"{prog}temp/pathf.tvl\"."),
         {"*"},
         unchanged},
        {"no ai.con in the addon",
         "Button6Click (import)",
         [](Bench& b) {
             fs::create_directories(b.host(b.addon()));
             // Only the addon folder exists, without ai.con; the check expects the state file's
             // values to be taken into the project before ai.con is missed.
             pathmapState(b);
         },
         logic([](Bench& b) { packing::importPathmaps(b.project); }),
         box("Cannot open file \"{addon}ai.con\"."),
         {"*"},
         [](Bench& b) {
             EXPECT_EQ(b.project.mapFolder, b.addon());
             EXPECT_EQ(b.project.gamePath, b.user + "game\\");
             EXPECT_EQ(b.project.addonArchivePath, b.user + "out\\Berlin_001");
             EXPECT_EQ(b.project.mapName, "Berlin");
         }},
        {"a game folder without pathmaps",
         "Button6Click (import)",
         [](Bench& b) {
             b.generated();
             fs::create_directories(b.dir / "user/game");
             pathmapState(b);
         },
         logic([](Bench& b) { packing::importPathmaps(b.project); }),
         box("I/O error: cannot open folder \"{user}game/bf1942/levels/Berlin/Pathfinding/\"."),
         {},
         [](Bench& b) {
             const std::string ai = readFile(b.host(b.addon() + "ai.con"));
             EXPECT_EQ(ai.find("ai.createallmaps"), std::string::npos);  // already rewritten
         }},
        {"a pathmap state file with one line",
         "Button6Click (import)",
         [](Bench& b) {
             b.generated();
             // A state file with only its first line, so the level name is empty.
             writeFile(b.dir / "prog/temp/pathf.tvl", b.addon() + "\r\n");
             remember(b);
         },
         logic([](Bench& b) { packing::importPathmaps(b.project); }),
         box("The pathmap state file \"{prog}temp\\pathf.tvl\" names no level (\"\"). Pack the addon for the first "
             "time again."),
         {"*"},
         unchanged},
        {"an addon without its Pathfinding folder (copies fail)",
         "Button6Click (import)",
         [](Bench& b) {
             b.generated();
             // Without the addon's Pathfinding folder each copy fails. The import still rewrites
             // ai.con and reports the failed copies.
             fs::remove_all(b.host(b.addon() + "Pathfinding"));
             // One pathmap lies in the game folder's level, so exactly one copy is tried.
             writeFile(b.dir / "user/game/bf1942/levels/Berlin/Pathfinding/Tank0Level0Map.raw", "map");
             pathmapState(b);
         },
         logic([](Bench& b) {
             // As the window shows it once the import has done the rest.
             const std::string failed = packing::failedPathmapsMessage(b.project, packing::importPathmaps(b.project));
             // An empty message means that every copy succeeded.
             if (!failed.empty())
                 throw StepError(failed);
         }),
         box("Could not copy \"Tank0Level0Map.raw\" from \"{user}game/bf1942/levels/Berlin/Pathfinding/\" into "
             "\"{addon}Pathfinding/\" (the disk may be full). Copy the pathmaps again."),
         {},
         [](Bench& b) {
             noFile(b, b.addon() + "Pathfinding\\Tank0Level0Map.raw");
             EXPECT_EQ(readFile(b.host(b.addon() + "ai.con")).find("ai.createallmaps"), std::string::npos);
         }},
        {"no addon archive known (final packing before any import)",
         "Button7Click (Pack)",
         [](Bench&) {},
         logic([](Bench& b) { packing::FinalPacking packing(b.project); }),
         box("~No addon archive is known yet.*"),
         {"*"}},
        {"no pack.bat in the program folder",
         "Button7Click (Pack)",
         [](Bench& b) { b.project.addonArchivePath = b.user + "out\\Berlin_001"; },
         logic([](Bench& b) { packing::FinalPacking packing(b.project); }),
         box("Cannot open file \"{prog}pack.bat\". The first packing writes it."),
         {"*"}},

        // The network merge.
        {"no archive chosen",
         "Button10Click (Unpack)",
         [](Bench&) {},
         logic([](Bench& b) { packing::unpackForMerge(b.project); }),
         box("Choose the map archive first."),
         {"*"}},
        {"no Network folder in the program folder",
         "Button10Click (Unpack)",
         [](Bench& b) {
             mergeChosen(b);
             // Without the Network folder, unpack.bat cannot be written.
             fs::remove_all(b.dir / "prog/Network");
         },
         logic([](Bench& b) { packing::unpackForMerge(b.project); }),
         box("Cannot create file \"{prog}Network/unpack.bat\"."),
         {"*"}},
        {"fix option before the unpacking (no level folder), Delete it",
         "Button8Click (Connect)",
         [](Bench& b) { mergeChosen(b); },
         logic([](Bench& b) { connect(b, options(true, H::Delete)); }),
         box("~The unpacked map and addon are missing (\"{prog}Network\\bf1942\\levels\\Berlin\\\")*stay as they "
             "were."),
         {"*"}},
        {"fix option with an empty level folder, Delete it",
         "Button8Click (Connect)",
         [](Bench& b) {
             mergeChosen(b);
             // An empty unpacked level, lacking the map's files.
             fs::create_directories(b.dir / "prog/Network/bf1942/levels/Berlin");
         },
         logic([](Bench& b) { connect(b, options(true, H::Delete)); }),
         box("~The unpacked level \"{prog}Network\\bf1942\\levels\\Berlin\\\" lacks *stay as they were."),
         {"*"}},
        {"a half-unpacked level (a file cut short), Delete it",
         "Button8Click (Connect)",
         [](Bench& b) {
             mergeChosen(b);
             unpacked(b);
             // terrain.con is cut to 3 bytes, so it no longer matches the archives' copy.
             fs::resize_file(b.dir / "prog/Network/bf1942/levels/Berlin/init/terrain.con", 3);
         },
         logic([](Bench& b) { connect(b, options(false, H::Delete)); }),
         box("~The unpacked level * lacks \"init/terrain.con\" as the archives hold it*stay as they were."),
         {"*"}},
        {"Delete it before the unpacking",
         "Button8Click (Connect)",
         [](Bench& b) { mergeChosen(b); },
         logic([](Bench& b) { connect(b, options(false, H::Delete)); }),
         box("~The unpacked map and addon are missing (\"{prog}Network\\bf1942\\levels\\Berlin\\\")*stay as they "
             "were."),
         {"*"}},
        {"Create a backup without a backup path",
         "Button8Click (Connect)",
         [](Bench& b) {
             mergeChosen(b);
             fs::create_directories(b.dir / "prog/Network/bf1942/levels/Berlin");
         },
         logic([](Bench& b) { connect(b, options(false, H::Backup)); }),
         box("~No place for the backup has been chosen (\"Path\"). The addon archive \"{user}Berlin_001.rfa\" stays "
             "where it is."),
         {"*"}},
        {"Create a backup into a folder that does not exist",
         "Button8Click (Connect)",
         [](Bench& b) {
             mergeChosen(b);
             fs::create_directories(b.dir / "prog/Network/bf1942/levels/Berlin");
             // The backup is to go into a folder that does not exist.
             b.project.addonBackupPath = b.user + "no-such-folder\\Berlin_001.rfa";
         },
         logic([](Bench& b) { connect(b, options(false, H::Backup)); }),
         box("~Cannot copy the addon archive \"{user}Berlin_001.rfa\" to *. The addon archive stays where it is."),
         {"*"}},
        {"a map archive picked in the program's Network folder",
         "Button10Click (Unpack)",
         [](Bench& b) {
             inNetwork(b, "Berlin.rfa");
             // The map archive is picked in the folder where the unpacking puts its copy, and it
             // must stay there (it is in keep).
             packing::chooseMergeMapArchive(b.project, b.prog + "Network\\Berlin.rfa");
             packing::chooseMergeAddonArchive(b.project, b.archive("Berlin_001.rfa"));
         },
         logic([](Bench& b) { waitUntilEnded(packing::unpackForMerge(b.project)); }),
         nothing(),
         {"Network/Berlin.rfa"},
         [](Bench& b) { hasFile(b, b.prog + "Network\\bf1942\\levels\\Berlin\\init.con"); }},
        {"a map archive picked in the program's Network folder",
         "Button10Click, then Button8Click (Connect)",
         [](Bench& b) {
             inNetwork(b, "Berlin.rfa");
             packing::chooseMergeMapArchive(b.project, b.prog + "Network\\Berlin.rfa");
             packing::chooseMergeAddonArchive(b.project, b.archive("Berlin_001.rfa"));
         },
         logic([](Bench& b) {
             unpacked(b);
             connect(b, options(false, H::LetItBe));
         }),
         nothing(),
         {},
         [](Bench& b) {
             // The joined archive took the map archive's place.
             const rfa::ArchiveReader merged(b.host(b.prog + "Network\\Berlin.rfa"));
             EXPECT_FALSE(merged.entries().empty());
         }},
        {"an addon archive picked in the program's Network folder",
         "Button10Click (Unpack)",
         [](Bench& b) {
             inNetwork(b, "Berlin_001.rfa");
             packing::chooseMergeMapArchive(b.project, b.archive("Berlin.rfa"));
             packing::chooseMergeAddonArchive(b.project, b.prog + "Network\\Berlin_001.rfa");
         },
         logic([](Bench& b) { waitUntilEnded(packing::unpackForMerge(b.project)); }),
         nothing(),
         {"Network/Berlin_001.rfa"}},
        {"another file named like the map archive in the Network folder",
         "Button10Click (Unpack)",
         [](Bench& b) {
             // A different file already holds the name that the unpacking copies to; the step
             // refuses instead of overwriting it.
             writeFile(b.dir / "prog/Network/Berlin.rfa", "someone else's archive");
             mergeChosen(b);
         },
         logic([](Bench& b) { waitUntilEnded(packing::unpackForMerge(b.project)); }),
         box("~A file named \"Berlin.rfa\" already lies in the folder \"{prog}Network\\\"*"),
         {"*"}},
        {"another file named like the map archive in the Network folder",
         "Button8Click (Connect)",
         [](Bench& b) {
             mergeChosen(b);
             unpacked(b);
             // Written after the unpacking: Connect with LetItBe ends well and leaves this file as
             // it is (it is in keep).
             writeFile(b.dir / "prog/Network/Berlin.rfa", "someone else's archive");
         },
         logic([](Bench& b) { connect(b, options(false, H::LetItBe)); }),
         nothing(),
         {"Network/Berlin.rfa"}},
        {"a copy of the map archive that a killed unpacking left in the Network folder",
         "Button10Click (Unpack)",
         [](Bench& b) {
             mergeChosen(b);
             // An exact copy of the user's archive and a half-unpacked file, as a killed unpacking
             // leaves them; the next unpacking must take both away.
             fs::copy_file(b.dir / "user/Berlin.rfa", b.dir / "prog/Network/Berlin.rfa");
             writeFile(b.dir / "prog/Network/bf1942/levels/Berlin/half.con", "half");
         },
         logic([](Bench& b) { unpacked(b); }),
         nothing(),
         {},
         [](Bench& b) {
             noFile(b, b.prog + "Network\\Berlin.rfa");
             noFile(b, b.prog + "Network\\bf1942\\levels\\Berlin\\half.con");
             hasFile(b, b.prog + "Network\\bf1942\\levels\\Berlin\\init.con");
         }},

        // The whole merge from the command line with --delete-addon: every failure ends with
        // exit status 1 and both of the user's archives as they were.
        {"a map archive with a damaged table",
         "tarvelon-cli merge --delete-addon",
         [](Bench& b) {
             b.archive("Berlin_001.rfa");
             b.archive("Berlin.rfa");
             // Five bytes cut off the end damage the map archive.
             fs::resize_file(b.dir / "user/Berlin.rfa", fs::file_size(b.dir / "user/Berlin.rfa") - 5);
         },
         [](Bench& b) {
             return cli(b, {"merge", b.user + "Berlin.rfa", b.user + "Berlin_001.rfa", "--delete-addon"});
         },
         exitWith(1, "~*Berlin.rfa*"),
         {"*"}},
        {"a map archive with files of another level",
         "tarvelon-cli merge --delete-addon",
         [](Bench& b) {
             b.archive("Berlin_001.rfa");
             // A raw archive with one entry under Berlin and one under Paris.
             b.rawArchive("Berlin.rfa",
                          {{"bf1942/levels/Berlin/init.con", "ok"}, {"bf1942/levels/Paris/init.con", "x"}});
         },
         [](Bench& b) {
             return cli(b, {"merge", b.user + "Berlin.rfa", b.user + "Berlin_001.rfa", "--delete-addon"});
         },
         exitWith(1, "~The archive *Berlin.rfa\" is refused: its entry \"bf1942/levels/Paris/init.con\" lies outside*"),
         {"*"}},
        {"the same archive as map and addon",
         "tarvelon-cli merge --delete-addon",
         [](Bench& b) { b.archive("Berlin.rfa"); },
         [](Bench& b) {
             return cli(b, {"merge", b.user + "Berlin.rfa", b.user + "Berlin.rfa", "--delete-addon"});
         },
         exitWith(1, "~The map archive and the addon archive are one file*"),
         {"*"}},
        {"a killed unpacking",
         "tarvelon-cli merge --delete-addon",
         [](Bench& b) {
             mergeChosen(b);
             // During unpack.bat the script makes a one-line init.con and kills itself, so the
             // batch ends by signal and leaves a partly unpacked level.
             runnerScript(b,
                          "[ \"$batch\" = unpack.bat ] && mkdir -p bf1942/levels/Berlin && echo x > "
                          "bf1942/levels/Berlin/init.con && kill -9 $$");
         },
         [](Bench& b) {
             return cli(b, {"merge", b.user + "Berlin.rfa", b.user + "Berlin_001.rfa", "--delete-addon"});
         },
         exitWith(1, "~The batch file \"Network\\unpack.bat\" ended with a failure*both archives stay as they were.\n"),
         {}},
        {"an unpacking that ended early without a failure",
         "tarvelon-cli merge --delete-addon",
         [](Bench& b) {
             mergeChosen(b);
             // The same partial level, but the script ends with status 0; the check of the
             // unpacked level must still catch it.
             runnerScript(b,
                          "[ \"$batch\" = unpack.bat ] && mkdir -p bf1942/levels/Berlin && echo x > "
                          "bf1942/levels/Berlin/init.con && exit 0");
         },
         [](Bench& b) {
             return cli(b, {"merge", b.user + "Berlin.rfa", b.user + "Berlin_001.rfa", "--delete-addon"});
         },
         exitWith(1, "~The unpacked level * lacks *stay as they were.\n"),
         {}},
        {"full disk (files limited to 1000 bytes)",
         "tarvelon-cli merge --delete-addon",
         [](Bench& b) { mergeChosen(b); },
         [](Bench& b) {
             return cli(b, {"merge", b.user + "Berlin.rfa", b.user + "Berlin_001.rfa", "--delete-addon"});
         },
         exitWith(1, "~*unpack.bat\" ended with a failure*"),
         {},
         {},
         As::FullDisk},
        {"a failing packer",
         "tarvelon-cli merge --delete-addon",
         [](Bench& b) {
             mergeChosen(b);
             // pack.bat exits with 1 before the runner starts.
             runnerScript(b, "[ \"$batch\" = pack.bat ] && exit 1");
         },
         [](Bench& b) {
             return cli(b, {"merge", b.user + "Berlin.rfa", b.user + "Berlin_001.rfa", "--delete-addon"});
         },
         exitWith(1, "~The batch file \"{prog}Network\\pack.bat\" ended with a failure*stay as they were.\n"),
         {}},
        {"a packer that leaves a file out",
         "tarvelon-cli merge --delete-addon",
         [](Bench& b) {
             mergeChosen(b);
             // The script removes the unpacked init.con and then runs the real pack.bat, so the
             // joined archive lacks that file.
             runnerScript(b, "[ \"$batch\" = pack.bat ] && rm bf1942/levels/Berlin/init.con");
         },
         [](Bench& b) {
             return cli(b, {"merge", b.user + "Berlin.rfa", b.user + "Berlin_001.rfa", "--delete-addon"});
         },
         exitWith(1, "~The joined archive * lacks \"init.con\".*stay as they were.\n"),
         {},
         [](Bench& b) { noFile(b, b.prog + "Network\\Berlin.joined.rfa"); }},

        // The pathmap state file that a later run trusts.
        {"a planted pathmap state file (no first packing)",
         "tarvelon-cli finish",
         [](Bench& b) {
             b.generated();
             pathmapState(b);
             // The state file and pack.bat are written as after a first packing, and then pack.bat
             // is removed, so the state file no longer matches any first packing.
             fs::remove(b.dir / "prog/pack.bat");
         },
         [](Bench& b) { return cli(b, {"finish"}); },
         exitWith(1, "~The pathmap state file \"{prog}temp\\pathf.tvl\" does not belong to the first packing*"),
         {"*"}},
        {"a planted pathmap state file and pack.bat naming a file of the user's",
         "tarvelon-cli finish",
         [](Bench& b) {
             b.generated();
             writeFile(b.dir / "user/notes.rfa", "the user's notes");
             // The state file and pack.bat both name notes, so they agree with each other, yet
             // notes.rfa is not an addon archive of Berlin.
             writeFile(b.dir / "prog/temp/pathf.tvl",
                       b.addon() + "\r\n" + b.user + "game\\\r\n" + b.user + "notes\r\nBerlin\r\n");
             writeFile(b.dir / "prog/pack.bat",
                       project::firstPackLines(b.prog, "Berlin", b.user + "notes").toBytesWithoutFinalBreak());
         },
         [](Bench& b) { return cli(b, {"finish"}); },
         exitWith(1, "~The pathmap state file * names \"{user}notes.rfa\", which is no addon archive of \"Berlin\"*"),
         {"*"}},
        {"a map archive name with a command-interpreter special character",
         "Image13Click (map archive)",
         [](Bench& b) { b.archive("Ber&lin.rfa"); },
         logic([](Bench& b) { packing::chooseMergeMapArchive(b.project, b.user + "Ber&lin.rfa"); }),
         box("~Cannot use \"{user}Ber&lin.rfa\" in a batch file: *"),
         {"*"},
         [](Bench& b) { EXPECT_EQ(b.project.mergeMapArchive, ""); }},

        // The archive tools (rfaunpack): hostile and damaged archives.
        {"a truncated archive",
         "rfaunpack",
         [](Bench& b) {
             b.archive();
             // Half of the archive is cut away.
             fs::resize_file(b.dir / "user/Berlin.rfa", fs::file_size(b.dir / "user/Berlin.rfa") / 2);
         },
         logic([](Bench& b) { unpackInto(b, b.user + "Berlin.rfa"); }),
         box("~*Berlin.rfa*"),
         {"*"},
         [](Bench& b) { EXPECT_TRUE(fs::is_empty(b.dir / "target")); }},
        {"an archive with an entry escaping its folder",
         "rfaunpack",
         [](Bench& b) {
             // Extracted into target, ../evil.con would land in the bench folder beside it, which
             // the check looks at.
             b.rawArchive("Berlin.rfa", {{"bf1942/levels/Berlin/init.con", "ok"}, {"../evil.con", "x"}});
         },
         logic([](Bench& b) { unpackInto(b, b.user + "Berlin.rfa"); }),
         box("~The archive \"*Berlin.rfa\" holds an entry that cannot be unpacked safely: \"../evil.con\"*"),
         {"*"},
         [](Bench& b) {
             EXPECT_TRUE(fs::is_empty(b.dir / "target"));
             EXPECT_FALSE(fs::exists(b.dir / "evil.con"));
         }},
        {"full disk (files limited to 1000 bytes)",
         "rfaunpack",
         [](Bench& b) {
             // big.raw, at 40000 bytes, goes past the 1000-byte file limit, while small.con fits.
             b.rawArchive("Berlin.rfa", {{"small.con", "ok"}, {"big.raw", std::string(40000, 'x')}});
         },
         logic([](Bench& b) { unpackInto(b, b.user + "Berlin.rfa"); }),
         box("~*big.raw*"),
         {"*"},
         {},
         As::FullDisk},

        // The command line: exit status 2 for bad usage, 1 for a failed step.
        {"a malformed areas file",
         "tarvelon-cli addon --areas",
         [](Bench& b) {
             b.map();
             writeFile(b.dir / "user/areas.json", noAreas);
         },
         [](Bench& b) {
             return cli(b, {"addon", b.user + "Berlin/init.con", "--areas", b.user + "areas.json"});
         },
         exitWith(2, "~tarvelon-cli: {user}areas.json: areas[0]*"),
         {"*"}},
        {"an archive with an entry escaping its folder",
         "tarvelon-cli addon",
         [](Bench& b) {
             // The check looks for evil.con in the bench folder and in its parent.
             b.rawArchive("Berlin.rfa", {{"bf1942/levels/Berlin/init.con", "ok"}, {"../../evil.con", "x"}});
         },
         [](Bench& b) {
             return cli(b, {"addon", b.user + "Berlin.rfa"});
         },
         exitWith(1, "~The archive \"{user}Berlin.rfa\" is refused: its entry \"../../evil.con\" lies outside*"),
         {"*"},
         [](Bench& b) {
             EXPECT_FALSE(fs::exists(b.dir / "evil.con"));
             EXPECT_FALSE(fs::exists(b.dir.path().parent_path() / "evil.con"));
         }},
        {"an archive whose level folder is not named like the file",
         "tarvelon-cli addon",
         [](Bench& b) { b.archive("Berlin.rfa", "Paris"); },
         [](Bench& b) {
             return cli(b, {"addon", b.user + "Berlin.rfa"});
         },
         exitWith(1, "~The archive \"{user}Berlin.rfa\" is refused: its entry \"bf1942/levels/Paris/*"),
         {"*"}},
        {"no temp folder in the program folder", "tarvelon-cli addon",
         [](Bench& b) {
             b.map();
             // Without temp, stats.tvl cannot be written. The status is 1 and the message is
             // compared exactly, line end included.
             fs::remove_all(b.dir / "prog/temp");
         },
         [](Bench& b) {
             return cli(b, {"addon", b.user + "Berlin/init.con"});
         },
         exitWith(1, "Cannot create file \"{prog}temp/stats.tvl\".\n")},
        {"a map name with a command-interpreter special character",
         "tarvelon-cli addon",
         [](Bench& b) { b.archive("Ber^lin.rfa"); },
         [](Bench& b) {
             return cli(b, {"addon", b.user + "Ber^lin.rfa"});
         },
         exitWith(1, "~Cannot use \"Ber^lin.rfa\" in a batch file*"),
         {"*"}},
    };
}

// A map archive that would plant a file outside its own level folder, through the
// window's step and the command line alike: refused before anything is written.
std::vector<Row> plantingRows()
{
    // Each name lies outside bf1942/levels/Berlin: files in the program folder, another level, and
    // the Network folder's level.
    const char* const planted[] = {
        "memory.tvl",
        "temp/pathf.tvl",
        "bf1942/levels/Paris/init.con",
        "Network/bf1942/levels/Berlin/init.con",
        "imageformats/libX.so",
        "rfapack",
    };
    std::vector<Row> rows;
    for (const char* name : planted) {
        // Each prepare captures its name by value. It calls remember, so unchanged compares
        // against the project as it was before choosing.
        const auto prepare = [name](Bench& b) {
            b.rawArchive("Berlin.rfa", {{"bf1942/levels/Berlin/init.con", "ok"}, {name, "planted"}});
            remember(b);
        };
        const std::string refusal
            = "~The archive \"{user}Berlin.rfa\" is refused: its entry \"" + std::string(name) + "\" lies outside*";
        // The same archive goes through the window step here and through the command line below,
        // with the same refusal text.
        rows.push_back({name,
                        "Image12Click (archive)",
                        prepare,
                        logic([](Bench& b) { intake::chooseArchive(b.project, b.user + "Berlin.rfa"); }),
                        box(refusal),
                        {"*"},
                        unchanged});
        rows.push_back({name,
                        "tarvelon-cli addon",
                        prepare,
                        [](Bench& b) {
                            return cli(b, {"addon", b.user + "Berlin.rfa"});
                        },
                        exitWith(1, refusal),
                        {"*"}});
    }
    return rows;
}

}  // namespace

TEST(BadInput, everyRowGivesItsMessageAndLosesNothing)
{
    // The planted rows are appended to the table. runAndCheck gives every row a fresh bench and
    // RowScope, so no row sees another's files.
    auto all = rows();
    for (Row& row : plantingRows())
        all.push_back(std::move(row));
    for (const Row& row : all) {
        SCOPED_TRACE(std::string(row.input) + " -> " + row.step);
        runAndCheck(row);
    }
}
