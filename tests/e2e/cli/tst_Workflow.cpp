// The whole workflow through the installed programs: each test gets a program folder
// installed as "cmake --install" makes it and a user folder with the demo map, and runs
// tarvelon-cli (which starts the batch runner, rfaunpack and rfaPack) on them.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#ifndef _WIN32
#include "WriterProcesses.h"

#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using namespace tarvelon::testsupport;

namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

int exitStatusOf(int systemResult)
{
#ifdef _WIN32
    return systemResult;
#else
    return WIFEXITED(systemResult) ? WEXITSTATUS(systemResult) : -1;
#endif
}

// Runs program with args in folder, standard output and error captured.
// shell: commands run before it in the same shell ("ulimit -f 2").
Outcome runProgram(const fs::path& program, const std::vector<std::string>& args, const fs::path& folder,
                   const fs::path& scratch, const std::string& shell = {})
{
    std::string command = "cd " + shellQuoted(folder.string()) + " && " + shell + shellQuoted(program.string());
    for (const std::string& arg : args)
        command += " " + shellQuoted(arg);
    const fs::path out = scratch / "stdout.txt";
    const fs::path err = scratch / "stderr.txt";
    command += " >" + shellQuoted(out.string()) + " 2>" + shellQuoted(err.string()) + " </dev/null";
    Outcome run;
    run.status = exitStatusOf(std::system(command.c_str()));
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

std::string golden(const std::string& relative)
{
    return goldenFile("cli/demo/" + relative);
}

const TempDir& installation()
{
    static const auto dir = [] {
        auto made = std::make_unique<TempDir>();
        const std::string command = shellQuoted(TARVELON_CMAKE) + " -DBUILD=" + shellQuoted(TARVELON_BUILD_ROOT)
            + " -DPREFIX=" + shellQuoted((made->path() / "program").string())
            + " -DSCRATCH=" + shellQuoted(made->path().string()) + " -P " + shellQuoted(TARVELON_INSTALL_COPY) + " >"
            + shellQuoted((made->path() / "install.log").string()) + " 2>&1";
        if (exitStatusOf(std::system(command.c_str())) != 0)
            throw std::runtime_error("cmake --install failed:\n" + readFile(made->path() / "install.log"));
        return made;
    }();
    return *dir;
}

class Workflow : public testing::Test {
protected:
    void SetUp() override
    {
        fs::copy(installation().path() / "program", program(), fs::copy_options::recursive);
        fs::create_directories(user() / "maps");
        fs::create_directories(user() / "game");
        fs::create_directories(user() / "out");
        fs::copy_file(TARVELON_DEMO_ARCHIVE, user() / "maps/Demo.rfa");
        fs::copy_file(fs::path(TARVELON_EXAMPLES) / "demo-areas.json", user() / "areas.json");
        fs::copy(fs::path(TARVELON_EXAMPLES) / "Demo", user() / "Demo", fs::copy_options::recursive);
    }

    fs::path program() const { return m_dir / "program"; }
    fs::path user() const { return m_dir / "user"; }
    fs::path addon() const { return program() / "bf1942/levels/Demo_001"; }
    // The program folder as the program spells it, with its final separator.
    std::string programFolder() const { return program().string() + "/"; }

    // tarvelon-cli of the program folder, started in the user folder.
    Outcome cli(const std::vector<std::string>& args, const std::string& shell = {}) const
    {
        return runProgram(program() / "tarvelon-cli", args, user(), m_dir.path(), shell);
    }

    // tarvelon-cli as above, its standard output a pipe that nobody reads any more (as
    // into "head -3" that has ended): the pipe's reading end is closed before it starts.
    Outcome cliWithClosedOutput(const std::vector<std::string>& args) const
    {
        const fs::path go = m_dir.path() / "go";
        const fs::path status = m_dir.path() / "status.txt";
        const fs::path err = m_dir.path() / "stderr.txt";
        std::string command = shellQuoted((program() / "tarvelon-cli").string());
        for (const std::string& arg : args)
            command += " " + shellQuoted(arg);
        const std::string script = "cd " + shellQuoted(user().string()) + " && mkfifo " + shellQuoted(go.string())
            + " && { read ready <" + shellQuoted(go.string()) + "; " + command + " 2>" + shellQuoted(err.string())
            + " </dev/null; echo $? >" + shellQuoted(status.string()) + "; } | { exec <&-; echo >"
            + shellQuoted(go.string()) + "; }";
        std::system(script.c_str());
        fs::remove(go);
        Outcome run;
        run.status = std::stoi(readFile(status));
        run.err = readFile(err);
        return run;
    }

    // Puts a script in the place of an installed archive tool: body, then the tool itself
    // (kept beside it as "<tool>.real") unless body ends first.
    void wrapTool(const std::string& tool, const std::string& body) const
    {
        const fs::path installed = program() / tool;
        if (!fs::exists(program() / (tool + ".real")))
            fs::rename(installed, program() / (tool + ".real"));
        writeFile(installed, "#!/bin/sh\n" + body + "\nexec \"$0.real\" \"$@\"\n");
        fs::permissions(installed, fs::perms::owner_all);
    }

    // The files (no folders) of an archive, unpacked with the installed rfaunpack.
    std::map<std::string, std::string> unpacked(const fs::path& archive, const std::string& level) const
    {
        const fs::path target = m_dir.path() / "unpacked";
        fs::remove_all(target);
        fs::create_directories(target);
        const Outcome run
            = runProgram(program() / "rfaunpack", {archive.string(), target.string()}, target, m_dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        return filesBelow(target / "bf1942/levels" / level);
    }

    // The addon of the demo archive with its areas, packed to out/Demo_001.rfa.
    void addonPacked(const std::vector<std::string>& more = {})
    {
        std::vector<std::string> args = {"addon", "maps/Demo.rfa", "--areas", "areas.json", "--pack", "out/Demo_001"};
        args.insert(args.end(), more.begin(), more.end());
        const Outcome run = cli(args);
        ASSERT_EQ(run.status, 0) << run.err;
    }

    TempDir m_dir;
};

// Makes folder not this user's to write while it lives: read-only, or for root (who may
// write anywhere) another user's.
class NotTheUsersOwn {
public:
    explicit NotTheUsersOwn(fs::path folder) : m_folder(std::move(folder))
    {
        if (geteuid() == 0)
            EXPECT_EQ(chown(m_folder.c_str(), 65534, 65534), 0);
        else
            fs::permissions(m_folder, fs::perms::owner_write, fs::perm_options::remove);
    }
    ~NotTheUsersOwn()
    {
        if (geteuid() == 0)
            EXPECT_EQ(chown(m_folder.c_str(), 0, 0), 0);
        else
            fs::permissions(m_folder, fs::perms::owner_write, fs::perm_options::add);
    }
    NotTheUsersOwn(const NotTheUsersOwn&) = delete;
    NotTheUsersOwn& operator=(const NotTheUsersOwn&) = delete;

private:
    fs::path m_folder;
};

std::string lines(std::initializer_list<std::string> list)
{
    std::string text;
    for (const std::string& line : list)
        text += line + "\n";
    return text;
}

}  // namespace

TEST_F(Workflow, addonFromArchiveWithAreasAndGameFolder)
{
    const auto mapBefore = readFile(user() / "maps/Demo.rfa");
    const Outcome run = cli({"addon", "maps/Demo.rfa", "--ships", "--areas", "areas.json", "--game-folder", "game"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              lines({"mapName: Demo", "worldSize: 2048", "mapScale: 4",
                     "addonFolder: " + programFolder() + "bf1942/levels/Demo_001/"}));

    // The window's unpack.bat for the same pick; the user's archive stays.
    const std::string picked = user().string() + "/maps/Demo.rfa";
    EXPECT_EQ(readFile(program() / "unpack.bat"),
              "copy \"" + picked + "\" \"" + programFolder() + "Demo.rfa\"\r\nrfaunpack.exe Demo.rfa \r\ndel \""
                  + programFolder() + "Demo.rfa\"\r\n");
    EXPECT_FALSE(fs::exists(program() / "Demo.rfa"));
    EXPECT_EQ(readFile(user() / "maps/Demo.rfa"), mapBefore);

    EXPECT_EQ(readFile(addon() / "AI/StrategicAreas.con"), golden("StrategicAreas.con"));
    EXPECT_EQ(readFile(addon() / "AIPathFinding.con"), golden("AIPathFinding-ships.con"));
    EXPECT_EQ(readFile(program() / "memory.tvl"), user().string() + "/game/");
}

// The same choices from the unpacked level give the same addon, file for file.
TEST_F(Workflow, addonFromUnpackedLevelEqualsAddonFromArchive)
{
    const Outcome unpacked = cli({"addon", "Demo/init.con", "--ships", "--landing-craft", "--areas", "areas.json"});
    ASSERT_EQ(unpacked.status, 0) << unpacked.err;
    EXPECT_EQ(unpacked.out,
              lines({"mapName: Demo", "worldSize: 2048", "mapScale: 4",
                     "addonFolder: " + programFolder() + "bf1942/levels/Demo_001/"}));
    EXPECT_FALSE(fs::exists(program() / "unpack.bat"));
    const auto fromLevel = snapshot(addon());

    fs::remove_all(addon());
    const Outcome archive = cli({"addon", "maps/Demo.rfa", "--ships", "--landing-craft", "--areas", "areas.json"});
    ASSERT_EQ(archive.status, 0) << archive.err;
    EXPECT_EQ(snapshot(addon()), fromLevel);
    EXPECT_EQ(fromLevel.size(), 23u);  // 4 folders, 19 files
}

// The areas proposed from the demo's four control points: printed as an areas file by
// propose, written by addon --areas auto, and the printed file given back to --areas
// gives the same script.
TEST_F(Workflow, proposedAreasFromTheLevelsControlPoints)
{
    const Outcome proposed = cli({"propose", "maps/Demo.rfa"});
    ASSERT_EQ(proposed.status, 0) << proposed.err;
    EXPECT_EQ(proposed.out, golden("proposed.json"));
    std::ofstream(user() / "proposed.json", std::ios::binary) << proposed.out;

    const Outcome automatic = cli({"addon", "maps/Demo.rfa", "--areas", "auto"});
    ASSERT_EQ(automatic.status, 0) << automatic.err;
    EXPECT_EQ(readFile(addon() / "AI/StrategicAreas.con"), golden("StrategicAreas-proposed.con"));

    fs::remove_all(addon());
    const Outcome fromFile = cli({"addon", "Demo/init.con", "--areas", "proposed.json"});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(readFile(addon() / "AI/StrategicAreas.con"), golden("StrategicAreas-proposed.con"));

    // A level without control points: nothing proposed, said on standard error.
    fs::remove(user() / "Demo/conquest/ControlPoints.con");
    const Outcome none = cli({"propose", "Demo/init.con"});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_NE(none.err.find("no control points"), std::string::npos) << none.err;
}

TEST_F(Workflow, usageAndVersion)
{
    const Outcome version = cli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("tarvelon-cli ", 0), 0u) << version.out;

    const Outcome help = cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("tarvelon-cli [--program-folder DIR] addon MAP"), std::string::npos);
    EXPECT_NE(help.out.find("\nProgram folder: " + programFolder() + " (the program's own folder)\n"),
              std::string::npos)
        << help.out;

    const Outcome wrong = cli({"addon", "maps/Demo.rfa", "--pak", "x"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("unknown option --pak"), std::string::npos) << wrong.err;
}

// The addon Tarvelon makes of the demo, with every choice of boxes, and its archive
// give no error nor warning; a fault added by hand gives status 1 and names its file
// and line.
TEST_F(Workflow, checkFindsNoErrorInTheDemoAddon)
{
    const std::vector<std::vector<std::string>> boxes
        = {{}, {"--ships"}, {"--landing-craft"}, {"--ships", "--landing-craft"}};
    for (const auto& more : boxes) {
        SCOPED_TRACE(testing::PrintToString(more));
        std::vector<std::string> args = {"addon", "Demo/init.con", "--areas", "areas.json"};
        args.insert(args.end(), more.begin(), more.end());
        ASSERT_EQ(cli(args).status, 0);
        const Outcome check = cli({"check", addon().string()});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        EXPECT_NE(check.out.find("World size: 2048"), std::string::npos) << check.out;
        // No warning either: a smoothing line on another map than its own would give one.
        EXPECT_NE(check.out.find("\n0 errors, 0 warnings, "), std::string::npos) << check.out;
    }
    addonPacked();
    const Outcome archive = cli({"check", "out/Demo_001.rfa", "--json"});
    EXPECT_EQ(archive.status, 0) << archive.out;
    EXPECT_NE(archive.out.find("\"errors\": 0"), std::string::npos) << archive.out;

    std::ofstream(addon() / "AI/StrategicAreas.con", std::ios::app) << "AIStrategicArea.addNeighbour Nowhere\r\n";
    const Outcome broken = cli({"check", addon().string()});
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.out.find("AI/StrategicAreas.con\n"), std::string::npos) << broken.out;
    EXPECT_NE(broken.out.find("error: neighbour \"Nowhere\" names no area"), std::string::npos) << broken.out;

    EXPECT_EQ(cli({"check", "no-such-folder"}).status, 2);
}

// A portable folder that is not this user's to write (read-only, or another user's: root
// may write anywhere) stays as installed: the run works in the user's data folder, laid
// out on first use and open to this user only, and reads the templates from the install.
TEST_F(Workflow, programFolderNotTheUsersOwnLeavesItForTheUsersDataFolder)
{
    const NotTheUsersOwn notOwn(program());
    const auto installed = snapshot(program());
    const fs::path data = m_dir.path() / "xdg/tarvelon";
    const std::string env = "XDG_DATA_HOME=" + shellQuoted((m_dir.path() / "xdg").string()) + " ";

    const Outcome help = cli({"--help"}, env);
    EXPECT_NE(help.out.find("Program folder: " + data.string() + "/ (this user's data folder: the program's folder "
                            + programFolder() + " is not this user's to write)"),
              std::string::npos)
        << help.out;
    EXPECT_FALSE(fs::exists(data)) << "--help laid the folder out";

    const Outcome run = cli(
        {"addon", "maps/Demo.rfa", "--areas", "areas.json", "--game-folder", "game", "--pack", "out/Demo_001"}, env);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("addonFolder: " + data.string() + "/bf1942/levels/Demo_001/\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(readFile(data / "bf1942/levels/Demo_001/AI/StrategicAreas.con"), golden("StrategicAreas.con"));
    EXPECT_EQ(readFile(data / "bf1942/levels/Demo_001/AI/strategies.con"),
              readFile(program() / "temp/con files/strategies.con"));
    EXPECT_EQ(readFile(data / "memory.tvl"), user().string() + "/game/");
    EXPECT_TRUE(fs::exists(data / "Network"));
    EXPECT_TRUE(fs::exists(user() / "out/Demo_001.rfa"));
    EXPECT_EQ(fs::status(data).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(snapshot(program()) == installed) << "the program folder changed";

    // --program-folder still names the folder to work in; one without temp/con files/ of
    // its own reads the install's templates.
    fs::create_directories(m_dir.path() / "given/bf1942/levels");
    fs::create_directories(m_dir.path() / "given/temp");
    const Outcome given = cli({"--program-folder", (m_dir.path() / "given").string(), "addon", "Demo/init.con"}, env);
    ASSERT_EQ(given.status, 0) << given.err;
    EXPECT_TRUE(fs::exists(m_dir.path() / "given/bf1942/levels/Demo_001/AI/strategies.con"));
}

// Where the user's data folder lies, by the XDG base directory rules; one that another
// user owns (HOME shared through sudo) is refused rather than filled with files its
// owner cannot change.
TEST_F(Workflow, usersDataFolderFromTheEnvironment)
{
    const NotTheUsersOwn notOwn(program());
    const std::string home = (m_dir.path() / "home").string();
    const std::string xdg = (m_dir.path() / "xdg").string();
    struct Row {
        const char* why;
        std::string env;
        std::string folder;
    };
    const Row rows[] = {
        {"XDG_DATA_HOME names the data folder", "HOME=" + shellQuoted(home) + " XDG_DATA_HOME=" + shellQuoted(xdg),
         xdg + "/tarvelon/"},
        {"without XDG_DATA_HOME, ~/.local/share", "unset XDG_DATA_HOME; HOME=" + shellQuoted(home),
         home + "/.local/share/tarvelon/"},
        {"a relative XDG_DATA_HOME is ignored", "HOME=" + shellQuoted(home) + " XDG_DATA_HOME=relative",
         home + "/.local/share/tarvelon/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const Outcome run = cli({"addon", "Demo/init.con"}, row.env + " ");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("addonFolder: " + row.folder + "bf1942/levels/Demo_001/"), std::string::npos) << run.out;
    }
    EXPECT_FALSE(fs::exists(user() / "relative"));

    if (geteuid() == 0) {
        ASSERT_EQ(chown((m_dir.path() / "xdg/tarvelon").c_str(), 65534, 65534), 0);
        const Outcome shared = cli({"addon", "Demo/init.con"}, "XDG_DATA_HOME=" + shellQuoted(xdg) + " ");
        EXPECT_EQ(shared.status, 1);
        EXPECT_NE(shared.err.find("The program folder \"" + xdg + "/tarvelon/\" belongs to another user."),
                  std::string::npos)
            << shared.err;
    }
}

// Bad inputs end with status 1 or 2 and a message naming the problem, and leave the
// user's files as they were.
TEST_F(Workflow, badInputsNameTheProblemAndLeaveUserFiles)
{
    struct Case {
        const char* why;
        std::function<void(const fs::path& user, const fs::path& program)> prepare;
        std::vector<std::string> args;
        int status;
        std::vector<std::string> messages;
        bool nothingWritten = false;  // the program folder stays as it was, file for file
    };
    const Case cases[] = {
        {"malformed areas file",
         [](const fs::path& u, const fs::path&) {
             writeFile(u / "bad.json", R"([{"name": "A", "first": [1, 2], "second": [3, 4], "priority": 1, "side": 1},
                                          {"name": "B", "first": [1, 2], "second": [3, 4], "priority": "high", "side": 1}])");
         },
         {"addon", "maps/Demo.rfa", "--areas", "bad.json"},
         2,
         {"bad.json: areas[1] (\"B\"): field \"priority\" must be a whole number"}},
        {"archive with an entry escaping its folder",
         [](const fs::path& u, const fs::path&) {
             // A stored archive with one entry whose name climbs out of the levels folder.
             const std::string name = "bf1942/levels/Demo/../../../../escaped.con";
             const std::string data = "GeometryTemplate.worldSize 2048\r\n";
             const auto u32 = [](std::uint32_t v) {
                 return std::string{char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
             };
             std::string archive = u32(std::uint32_t(156 + data.size())) + u32(0) + std::string(148, '\0') + data;
             archive += u32(1) + u32(std::uint32_t(name.size())) + name + u32(std::uint32_t(data.size()))
                 + u32(std::uint32_t(data.size())) + u32(156) + u32(0) + u32(0) + u32(0) + u32(0);
             writeFile(u / "maps/Demo.rfa", archive);
         },
         {"addon", "maps/Demo.rfa"},
         1,
         {"Demo.rfa\" is refused: its entry \"bf1942/levels/Demo/../../../../escaped.con\" cannot be unpacked"},
         true},
        {"level folder named unlike its archive",
         [](const fs::path& u, const fs::path&) { fs::rename(u / "maps/Demo.rfa", u / "maps/Other.rfa"); },
         {"addon", "maps/Other.rfa"},
         1,
         {"Other.rfa\" is refused: its entry \"bf1942/levels/Demo/",
          "outside the level folder \"bf1942/levels/Other/\""},
         true},
        {"a plugin planted beside the level",
         [](const fs::path& u, const fs::path&) {
             writeFile(u / "maps/Demo.rfa",
                       rawArchive({{"bf1942/levels/Demo/init.con", "rem\r\n"},
                                   {"imageformats/libX.so",
                                    "\x7f"
                                    "ELF"}}));
         },
         {"addon", "maps/Demo.rfa"},
         1,
         {"its entry \"imageformats/libX.so\" lies outside the level folder"},
         true},
        {"a tool planted beside the level",
         [](const fs::path& u, const fs::path&) {
             writeFile(u / "maps/Demo.rfa",
                       rawArchive({{"bf1942/levels/Demo/init.con", "rem\r\n"}, {"rfapack", "#!/bin/sh\n"}}));
         },
         {"addon", "maps/Demo.rfa"},
         1,
         {"its entry \"rfapack\" lies outside the level folder"},
         true},
        {"missing temp folder",
         [](const fs::path&, const fs::path& p) { fs::remove_all(p / "temp"); },
         {"addon", "maps/Demo.rfa", "--areas", "areas.json"},
         1,
         {"Cannot create file", "temp/stats.tvl"}},
        {"finish without a temp folder",
         [](const fs::path&, const fs::path& p) { fs::remove_all(p / "temp"); },
         {"finish"},
         1,
         {"Cannot open file", "temp/pathf.tvl"}},
        {"missing map",
         [](const fs::path&, const fs::path&) {},
         {"addon", "maps/Nowhere.rfa"},
         2,
         {"MAP is not a file", "Nowhere.rfa"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(m_dir.path());
        fs::create_directories(m_dir.path());
        SetUp();
        c.prepare(user(), program());
        const auto before = snapshot(user());
        const auto programBefore = snapshot(program());

        const Outcome run = cli(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        for (const std::string& message : c.messages)
            EXPECT_NE(run.err.find(message), std::string::npos) << message << " not in:\n" << run.err;
        EXPECT_EQ(snapshot(user()), before);
        EXPECT_FALSE(fs::exists(m_dir.path() / "escaped.con"));
        if (c.nothingWritten) {
            EXPECT_TRUE(snapshot(program()) == programBefore) << "the program folder changed";
        }
        if (c.status == 2) {
            EXPECT_FALSE(fs::exists(program() / "bf1942/levels/Demo_001")) << "a usage error ran a step";
        }
    }
}

// A standard output closed early does not stop a step half-way: the command runs to
// its end, then fails, saying why.
TEST_F(Workflow, aClosedOutputEndsNoStepHalfWay)
{
    const Outcome run = cliWithClosedOutput({"addon", "maps/Demo.rfa", "--areas", "areas.json", "--pack", "out/Demo_001"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("tarvelon-cli: the standard output was closed"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(addon() / "AI/StrategicAreas.con"), golden("StrategicAreas.con"));
    EXPECT_EQ(unpacked(user() / "out/Demo_001.rfa", "Demo"), filesBelow(addon()));
    EXPECT_TRUE(fs::exists(program() / "temp/pathf.tvl"));

    const Outcome version = cliWithClosedOutput({"--version"});
    EXPECT_EQ(version.status, 1);
}

TEST_F(Workflow, firstPackingWritesTheWindowsBatchAndTheState)
{
    addonPacked({"--game-folder", "game"});
    const Outcome again
        = cli({"addon", "maps/Demo.rfa", "--areas", "areas.json", "--game-folder", "game", "--pack", "out/Demo_001"});
    ASSERT_EQ(again.status, 0) << again.err;
    const std::string out = user().string() + "/out/Demo_001";
    EXPECT_EQ(again.out,
              lines({"mapName: Demo", "worldSize: 2048", "mapScale: 4",
                     "addonFolder: " + programFolder() + "bf1942/levels/Demo_001/", "addonArchive: " + out + ".rfa"}));

    // pack.bat ends without a line break and keeps its two blanks.
    EXPECT_EQ(readFile(program() / "pack.bat"),
              "rfaPack.exe bf1942\\levels\\Demo_001  bf1942/levels/Demo \"Demo_001.rfa\"\r\ncopy \"" + programFolder()
                  + "Demo_001.rfa\" \"" + out + ".rfa\"");
    EXPECT_EQ(readFile(program() / "temp/pathf.tvl"),
              programFolder() + "bf1942\\levels\\Demo_001\\\r\n" + user().string() + "/game/\r\n" + out
                  + "\r\nDemo\r\n");
    // The archive holds the addon under the map's own level path.
    EXPECT_EQ(unpacked(user() / "out/Demo_001.rfa", "Demo"), filesBelow(addon()));
    EXPECT_EQ(readFile(program() / "Demo_001.rfa"), readFile(user() / "out/Demo_001.rfa"));
}

// A new run after the game: the pathmap import and the final packing. The game folder
// comes from memory.tvl, as at the window's start-up.
TEST_F(Workflow, finishImportsThePathmapsAndPacksAgain)
{
    writeFile(program() / "memory.tvl", user().string() + "/game/\r\nan older line\r\n");
    addonPacked();
    const fs::path pathmaps = user() / "game/bf1942/levels/Demo/Pathfinding";
    for (const char* name : {"Tank0Level0Map8Bit.raw", "Infantry1Level0Map8Bit.raw", "Car4Level0Map8Bit.raw",
                             "Boat2Level0Map8Bit.raw", "Landingcraft3Level0Map8Bit.raw", "Tank0Level0Map.raw",
                             "Infantry1Level1Map.raw", "landingcraft3Level0Map8Bit.raw", "readme.txt"})
        writeFile(pathmaps / name, std::string("map ") + name);
    const auto packedFirst = readFile(user() / "out/Demo_001.rfa");

    const Outcome run = cli({"finish"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "addonArchive: " + user().string() + "/out/Demo_001.rfa\n");

    const std::string aiCon = readFile(addon() / "ai.con");
    EXPECT_EQ(aiCon.find("ai.createallmaps"), std::string::npos);
    EXPECT_EQ(std::count(aiCon.begin(), aiCon.end(), '\n'), 64);
    std::vector<std::string> imported;
    for (const auto& entry : fs::directory_iterator(addon() / "Pathfinding"))
        imported.push_back(entry.path().filename().string());
    std::sort(imported.begin(), imported.end());
    EXPECT_EQ(
        imported,
        (std::vector<std::string>{"Infantry1Level1Map.raw", "Tank0Level0Map.raw", "landingcraft3Level0Map8Bit.raw"}));

    const auto final = unpacked(user() / "out/Demo_001.rfa", "Demo");
    EXPECT_NE(readFile(user() / "out/Demo_001.rfa"), packedFirst);
    EXPECT_EQ(final, filesBelow(addon()));
    EXPECT_EQ(final.at("Pathfinding/Tank0Level0Map.raw"), "map Tank0Level0Map.raw");
}

// The level's own picture and its terrain previews; then, once the game's stand-in has
// computed them from the terrain, the pathmaps drawn and read by the check, which names
// a spawn point moved where the pathmaps block and a damaged pathmap.
TEST_F(Workflow, pictureAndPathmapsOfTheDemo)
{
    constexpr auto npos = std::string::npos;
    const Outcome level = cli({"picture", "maps/Demo.rfa", "demo.png"});
    ASSERT_EQ(level.status, 0) << level.err;
    EXPECT_EQ(level.out,
              lines({"source: in-game map (Textures/InGameMap.dds)", "world size: 2048", "picture: demo.png"}));
    const std::string png = readFile(user() / "demo.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(12, 12), std::string("IHDR\0\0\2\0\0\0\2\0", 12));  // 512 x 512

    writeFile(program() / "memory.tvl", user().string() + "/game/\r\n");
    addonPacked({"--ships"});
    const Outcome preview
        = cli({"picture", addon().string(), "preview.png", "--layers", "preview:Tank0,control-points,spawns,areas"});
    ASSERT_EQ(preview.status, 0) << preview.err;
    EXPECT_NE(preview.out.find("source: in-game map"), npos) << preview.out;
    EXPECT_NE(preview.out.find("layer: preview:Tank0 (blocked in orange, "), npos) << preview.out;

    const fs::path pathmaps = user() / "game/bf1942/levels/Demo/Pathfinding";
    const Outcome game = runProgram(fs::path(TARVELON_BUILD_ROOT) / "tarvelon-demo",
                                    {"pathmaps", (program() / "bf1942/levels/Demo").string(), addon().string(),
                                     pathmaps.string()},
                                    user(), m_dir.path());
    ASSERT_EQ(game.status, 0) << game.err;
    ASSERT_EQ(cli({"finish"}).status, 0);
    EXPECT_TRUE(fs::exists(addon() / "Pathfinding/Infantry1Level0Map.raw"));
    EXPECT_TRUE(fs::exists(addon() / "Pathfinding/Boat2Level2Map.raw"));
    const Outcome clean = cli({"check", addon().string()});
    EXPECT_EQ(clean.status, 0) << clean.out;
    EXPECT_NE(clean.out.find("\n0 errors, 0 warnings"), npos) << clean.out;
    const Outcome drawn = cli({"picture", addon().string(), "pathmap.png", "--layers", "pathmap:Infantry1,pathmap:Boat2"});
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_NE(drawn.out.find("layer: pathmap:Boat2 (blocked in red, "), npos) << drawn.out;

    // A spawn point moved onto the mesa, which no soldier reaches.
    std::string script = readFile(addon() / "AIPathFinding.con");
    script.replace(script.find("ai.setMapSpawnPoints 1 "), 23, "ai.setMapSpawnPoints 1 1150/1050,");
    writeFile(addon() / "AIPathFinding.con", script);
    const Outcome moved = cli({"check", addon().string()});
    EXPECT_EQ(moved.status, 0) << moved.out;
    EXPECT_NE(moved.out.find("spawn points of map 1 (Infantry1) lie on blocked pixels of its pathmap "
                             "(Pathfinding/Infantry1Level0Map.raw): 1150/1050;"),
              npos)
        << moved.out;

    // A damaged pathmap is named, never drawn.
    const std::string whole = readFile(addon() / "Pathfinding/Infantry1Level0Map.raw");
    writeFile(addon() / "Pathfinding/Infantry1Level0Map.raw", whole.substr(0, whole.size() - 1));
    const Outcome damaged = cli({"picture", addon().string(), "damaged.png", "--layers", "pathmap:Infantry1"});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("Pathmap \"Pathfinding/Infantry1Level0Map.raw\" is damaged"), npos) << damaged.err;
    EXPECT_FALSE(fs::exists(user() / "damaged.png"));
    EXPECT_EQ(cli({"check", addon().string()}).status, 1);
}

// A run killed while it wrote beside the user's archive leaves its temporary file
// there; the next run that writes into that folder takes it away. The killed writer's
// process id tells it has ended, although it may stay a zombie that its new parent (a
// container's first process) never collects, or have gone to a later process.
TEST_F(Workflow, theNextRunTakesAwayWhatAKilledRunLeftBesideTheUsersArchive)
{
    addonPacked({"--game-folder", "game"});
    writeFile(user() / "game/bf1942/levels/Demo/Pathfinding/Tank0Level0Map.raw", "map");
    const WriterProcesses writers;
    struct Case {
        const char* why;
        pid_t writer;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"addon --pack, its writer a zombie", writers.zombie, {"addon", "maps/Demo.rfa", "--pack", "out/Demo_001"}},
        {"finish, its writer's id taken by a later process", writers.running, {"finish"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const fs::path left = user() / ("out/.tvtmp-" + std::to_string(c.writer) + "-0badf00d");
        writeFile(left, "half an archive");
        fs::last_write_time(left, fs::file_time_type::clock::now() - std::chrono::seconds(10));
        const Outcome run = cli(c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(user() / "out"))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"Demo_001.rfa"});
    }
}

TEST_F(Workflow, mergeWithEachAddonHandling)
{
    struct Case {
        const char* why;
        std::vector<std::string> options;
        bool addonStays;
        bool backupMade;
        bool fixed;
    };
    const Case cases[] = {
        {"let it be", {}, true, false, false},
        {"delete it, fix the old addon", {"--fix-old", "--delete-addon"}, false, false, true},
        {"create a backup", {"--backup", "backup/Demo_001.rfa"}, false, true, false},
    };
    const std::string oldCoop = "Game.setNumberOfTickets 1 100\r\nrun ai\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(m_dir.path());
        fs::create_directories(m_dir.path());
        SetUp();
        fs::create_directories(user() / "backup");

        // An addon as an older Tarvelon packed it: its Coop.con scripts differ.
        const Outcome made = cli({"addon", "maps/Demo.rfa", "--areas", "areas.json"});
        ASSERT_EQ(made.status, 0) << made.err;
        writeFile(addon() / "Coop.con", oldCoop);
        writeFile(addon() / "GameTypes/Coop.con", oldCoop);
        const Outcome packed
            = runProgram(program() / "rfaPack",
                         {"bf1942/levels/Demo_001", "bf1942/levels/Demo", (user() / "out/Demo_001.rfa").string()},
                         program(), m_dir.path());
        ASSERT_EQ(packed.status, 0) << packed.err;
        fs::copy_file(user() / "maps/Demo.rfa", user() / "out/Demo.rfa");
        const std::string addonArchive = readFile(user() / "out/Demo_001.rfa");
        auto expected = unpacked(user() / "out/Demo.rfa", "Demo");
        for (const auto& [name, bytes] : unpacked(user() / "out/Demo_001.rfa", "Demo"))
            expected[name] = bytes;

        std::vector<std::string> args = {"merge", "out/Demo.rfa", "out/Demo_001.rfa"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Outcome run = cli(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");

        const std::string network = programFolder() + "Network\\";
        const std::string u = user().string();
        EXPECT_EQ(readFile(program() / "Network/unpack.bat"),
                  "copy \"" + u + "/out/Demo.rfa\" \"" + network + "Demo.rfa\"\r\nrfaunpack.exe Demo.rfa\r\ndel \""
                      + network + "Demo.rfa\"\r\ncopy \"" + u + "/out/Demo_001.rfa\" \"" + network
                      + "Demo_001.rfa\"\r\nrfaunpack.exe Demo_001.rfa\r\ndel \"" + network + "Demo_001.rfa\"\r\n");
        EXPECT_EQ(readFile(program() / "Network/pack.bat"),
                  "rfaPack.exe bf1942\\levels\\Demo bf1942/levels/Demo \"Demo.joined.rfa\"\r\n");
        EXPECT_FALSE(fs::exists(program() / "Network/Demo.rfa"));
        EXPECT_FALSE(fs::exists(program() / "Network/Demo.joined.rfa"));

        // The map archive now holds the map with the addon over it.
        if (c.fixed) {
            expected["Coop.con"] = readFile(fixturePath("generate/small-map/expected/Coop.con"));
            expected["GameTypes/Coop.con"] = readFile(fixturePath("generate/small-map/expected/Gametypes/Coop.con"));
        }
        const auto merged = unpacked(user() / "out/Demo.rfa", "Demo");
        EXPECT_EQ(merged, expected);
        EXPECT_EQ(merged.count("init/terrain.con") + merged.count("ai.con") + merged.count("AI/StrategicAreas.con"),
                  3u);

        EXPECT_EQ(fs::exists(user() / "out/Demo_001.rfa"), c.addonStays);
        if (c.addonStays) {
            EXPECT_EQ(readFile(user() / "out/Demo_001.rfa"), addonArchive);
        }
        EXPECT_EQ(fs::exists(user() / "backup/Demo_001.rfa"), c.backupMade);
        if (c.backupMade) {
            EXPECT_EQ(readFile(user() / "backup/Demo_001.rfa"), addonArchive);
        }
    }
}

// The window loads plugins from Qt's own folders only: plugins planted below the
// program folder, where archives are unpacked, are not even looked at.
TEST_F(Workflow, windowLoadsNoPluginFromTheProgramFolder)
{
    if (!fs::exists(program() / "tarvelon"))
        GTEST_SKIP() << "built without the window";
    for (const char* plugin : {"imageformats/libX.so", "platforms/libqoffscreen.so", "styles/libX.so"})
        writeFile(program() / plugin, "not a plugin");
    const Outcome run = runProgram("/usr/bin/env",
                                   {"QT_QPA_PLATFORM=offscreen", "QT_DEBUG_PLUGINS=1", "TARVELON_QUIT_WHEN_SHOWN=1",
                                    (program() / "tarvelon").string()},
                                   user(), m_dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("imageformats"), std::string::npos) << "Qt printed no plugin search:\n" << run.err;
    EXPECT_EQ(run.err.find(program().string()), std::string::npos) << run.err;
}

// Every way the merge can fail ends with status 1 and leaves both archives byte for
// byte, "--delete-addon" or not.
TEST_F(Workflow, aFailedMergeLeavesBothArchives)
{
    struct Case {
        const char* why;
        std::function<void()> prepare;
        std::string shell;
        bool sameArchiveTwice;
        const char* message;
    };
    const Case cases[] = {
        {"a map archive that is cut short",
         [this] { fs::resize_file(user() / "out/Demo.rfa", fs::file_size(user() / "out/Demo.rfa") / 2); }, "", false,
         "Demo.rfa"},
        {"a killed unpacking", [this] { wrapTool("rfaunpack", "\"$0.real\" \"$@\"; kill -9 $$"); }, "", false,
         "unpack.bat\" ended with a failure"},
        {"a full disk", [] {}, "ulimit -f 8 && ", false, "ended with a failure"},
        {"a failing packer", [this] { wrapTool("rfaPack", "exit 1"); }, "", false, "pack.bat\" ended with a failure"},
        {"a packer killed half-way", [this] { wrapTool("rfaPack", "printf half > Demo.joined.rfa; kill -9 $$"); }, "",
         false, "pack.bat\" ended with a failure"},
        {"the same archive twice", [] {}, "", true, "are one file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(m_dir.path());
        fs::create_directories(m_dir.path());
        SetUp();
        fs::copy_file(user() / "maps/Demo.rfa", user() / "out/Demo.rfa");
        const Outcome made = cli({"addon", "maps/Demo.rfa", "--pack", "out/Demo_001"});
        ASSERT_EQ(made.status, 0) << made.err;
        c.prepare();
        const auto before = snapshot(user() / "out");

        const Outcome run
            = cli({"merge", "out/Demo.rfa", c.sameArchiveTwice ? "out/Demo.rfa" : "out/Demo_001.rfa", "--delete-addon"},
                  c.shell);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(snapshot(user() / "out"), before);
        EXPECT_FALSE(fs::exists(program() / "Network/Demo.joined.rfa"));
    }
}

// A second "addon --pack" whose packer fails does not report the archive of the first.
TEST_F(Workflow, aFailedPackingNeverReportsAnEarlierArchive)
{
    addonPacked();
    wrapTool("rfaPack", "exit 1");
    const Outcome run = cli({"addon", "maps/Demo.rfa", "--areas", "areas.json", "--pack", "out/Demo_001"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out.find("addonArchive"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("pack.bat\" ended with a failure"), std::string::npos) << run.err;
}

// A second run on the program folder waits briefly, then refuses, naming the first.
TEST_F(Workflow, twoRunsAtOnceOnOneProgramFolder)
{
    wrapTool("rfaunpack", "sleep 6");
    const std::string background = "(cd " + shellQuoted(user().string()) + " && "
        + shellQuoted((program() / "tarvelon-cli").string()) + " addon maps/Demo.rfa >"
        + shellQuoted((m_dir.path() / "first.txt").string()) + " 2>&1; echo $? >"
        + shellQuoted((m_dir.path() / "first.status").string()) + ") &";
    ASSERT_EQ(std::system(background.c_str()), 0);
    for (int i = 0; i < 100 && !fs::exists(program() / "tarvelon.lock"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(program() / "tarvelon.lock"));

    const Outcome second = cli({"addon", "Demo/init.con"});
    EXPECT_EQ(second.status, 1) << second.err;
    EXPECT_NE(second.err.find("Another run of Tarvelon works in the program folder"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("(tarvelon-cli, process "), std::string::npos) << second.err;

    for (int i = 0; i < 400 && !fs::exists(m_dir.path() / "first.status"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(readFile(m_dir.path() / "first.status"), "0\n") << readFile(m_dir.path() / "first.txt");
    EXPECT_FALSE(fs::exists(program() / "tarvelon.lock"));
    EXPECT_EQ(cli({"addon", "Demo/init.con"}).status, 0);
}
