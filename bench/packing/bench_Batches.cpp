// Whole commands of tarvelon-cli against the processes they start, measured side by
// side in one run: the command (A) and its parts (B) run in turn, A B A B ..., after one
// warm-up each, and the ratio A/B is taken pair by pair, so a drift of the machine's
// speed moves both. What the ratio shows is the time the command spends beyond its
// batches: its own work and, above all, how late it learns that a batch has ended.
//
//   addon --pack   A: tarvelon-cli addon Demo.rfa --pack OUT
//                  B: the two batches it starts ("unpack.bat", then "pack.bat") run by
//                     tarvelon-batch, one after the other, on the same files
//   50 maps        A: tarvelon-cli addon MapNN.rfa for 50 small maps, one after another
//                  B: the unpack batch of each map, one after another
//
// Wall and CPU time (user + system of the process and everything it waited for) are
// given as median [min .. max] over the runs; every timed run's output is checked (exit
// status, the result lines, the files it must leave) and a run that fails stops the
// benchmark. No verdict is printed. TARVELON_BENCH_RUNS sets the number of pairs
// (default 5). The load of the machine is printed before and after.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Sample {
    double wall = 0;  // seconds
    double cpu = 0;   // seconds

    Sample& operator+=(const Sample& other)
    {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
};

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void require(bool ok, const std::string& what)
{
    if (!ok)
        throw std::runtime_error(what);
}

double seconds(const timeval& time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// Runs a program in folder with empty input, its output in out and err; the exit
// status must be 0.
Sample run(const std::vector<std::string>& command, const fs::path& folder, const fs::path& out, const fs::path& err)
{
    std::vector<char*> argv;
    for (const auto& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    require(pid >= 0, "fork failed");
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0
            || chdir(folder.c_str()) != 0)
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    require(wait4(pid, &status, 0, &usage) == pid, "wait4 failed");
    Sample sample;
    sample.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sample.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    require(WIFEXITED(status) && WEXITSTATUS(status) == 0,
            "\"" + command.front() + " " + (command.size() > 1 ? command[1] : "") + "\" failed in " + folder.string()
                + ":\n" + readFile(err));
    return sample;
}

void removeAll(const fs::path& path)
{
    std::error_code ec;
    fs::remove_all(path, ec);
}

// An installed program folder (the build's programs beside each other, the templates
// and the folders the installation provides) and a user folder with the maps.
struct Setup {
    fs::path root;
    fs::path program;
    fs::path user;
    fs::path logs;

    Setup()
    {
        char name[] = "/tmp/tarvelon-bench-batches-XXXXXX";
        require(mkdtemp(name) != nullptr, "mkdtemp failed");
        root = name;
        program = root / "program";
        user = root / "user";
        logs = root / "logs";
        for (const fs::path& folder :
             {program / "Network", program / "bf1942/levels", user / "out", user / "maps", logs})
            fs::create_directories(folder);
        const fs::path build = TARVELON_BUILD_ROOT;
        for (const char* tool : {"tarvelon-cli", "tarvelon-batch", "rfaPack", "rfaunpack"})
            fs::copy_file(build / tool, program / tool);
        fs::copy(build / "temp", program / "temp", fs::copy_options::recursive);
        fs::copy_file(TARVELON_DEMO_ARCHIVE, user / "Demo.rfa");
        // Each map its own level, packed from the demo level.
        for (int i = 1; i <= 50; ++i) {
            const std::string level = mapName(i);
            run({(program / "rfaPack").string(), "Demo", "bf1942/levels/" + level,
                 (user / "maps" / (level + ".rfa")).string(), "-Compress"},
                TARVELON_EXAMPLES, logs / "out.txt", logs / "err.txt");
        }
    }
    ~Setup() { removeAll(root); }

    static std::string mapName(int i) { return "Map" + std::string(i < 10 ? "0" : "") + std::to_string(i); }

    void clearLevels() const
    {
        for (const auto& entry : fs::directory_iterator(program / "bf1942/levels"))
            removeAll(entry.path());
    }

    Sample cli(const std::vector<std::string>& arguments) const
    {
        std::vector<std::string> command{(program / "tarvelon-cli").string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return run(command, user, logs / "out.txt", logs / "err.txt");
    }

    Sample batch(const std::string& file) const
    {
        return run({(program / "tarvelon-batch").string(), "--no-terminal", "--", file}, program, logs / "out.txt",
                   logs / "err.txt");
    }

    std::string output() const { return readFile(logs / "out.txt"); }
};

// addon Demo.rfa --pack OUT, and its two batches.
struct AddonPack {
    const Setup& s;

    fs::path copied() const { return s.user / "out/Demo_001.rfa"; }

    void clear() const
    {
        removeAll(s.program / "bf1942/levels/Demo");
        removeAll(s.program / "Demo_001.rfa");
        removeAll(copied());
    }

    Sample command() const
    {
        clear();
        removeAll(s.program / "bf1942/levels/Demo_001");
        const Sample sample
            = s.cli({"addon", (s.user / "Demo.rfa").string(), "--pack", (s.user / "out/Demo_001").string()});
        require(s.output().find("addonArchive: " + copied().string()) != std::string::npos,
                "no addonArchive line:\n" + s.output());
        require(fs::file_size(copied()) > 0, "no addon archive");
        return sample;
    }

    // Runs on what the command left: its batch files and the addon folder.
    Sample parts() const
    {
        clear();
        Sample sample = s.batch("unpack.bat");
        require(fs::exists(s.program / "bf1942/levels/Demo/init.con"), "unpack.bat left no level");
        sample += s.batch("pack.bat");
        require(fs::file_size(copied()) > 0, "pack.bat left no addon archive");
        return sample;
    }
};

// 50 maps taken in one after another, and their unpack batches.
struct FiftyMaps {
    const Setup& s;

    fs::path batchOf(int i) const { return s.root / ("unpack-" + Setup::mapName(i) + ".bat"); }

    Sample command() const
    {
        s.clearLevels();
        Sample total;
        for (int i = 1; i <= 50; ++i) {
            const std::string level = Setup::mapName(i);
            total += s.cli({"addon", (s.user / "maps" / (level + ".rfa")).string()});
            require(s.output().find("mapName: " + level) != std::string::npos, "no mapName line:\n" + s.output());
            require(fs::exists(s.program / "bf1942/levels" / (level + "_001") / "ai.con"), level + ": no addon");
            fs::copy_file(s.program / "unpack.bat", batchOf(i), fs::copy_options::overwrite_existing);
        }
        return total;
    }

    Sample parts() const
    {
        s.clearLevels();
        Sample total;
        for (int i = 1; i <= 50; ++i) {
            total += s.batch(batchOf(i).string());
            require(fs::exists(s.program / "bf1942/levels" / Setup::mapName(i) / "init.con"),
                    Setup::mapName(i) + ": unpack batch left no level");
        }
        return total;
    }
};

struct Spread {
    double median, min, max;
};

Spread spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

void print(const char* what, const Spread& s, double scale, const char* unit, int decimals = 1)
{
    std::printf("    %-22s %10.*f %s  [%.*f .. %.*f]\n", what, decimals, s.median * scale, unit, decimals,
                s.min * scale, decimals, s.max * scale);
}

template <typename Scenario>
void pairs(const char* title, const Scenario& scenario, int runs)
{
    scenario.command();  // warm-up, and what the parts run on
    scenario.parts();
    std::vector<double> wallA, wallB, cpuA, cpuB, wallRatio, cpuRatio;
    for (int i = 0; i < runs; ++i) {
        const Sample a = scenario.command();
        const Sample b = scenario.parts();
        wallA.push_back(a.wall);
        wallB.push_back(b.wall);
        cpuA.push_back(a.cpu);
        cpuB.push_back(b.cpu);
        wallRatio.push_back(a.wall / b.wall);
        cpuRatio.push_back(a.cpu / b.cpu);
    }
    std::printf("%s (%d pairs; median [min .. max])\n", title, runs);
    print("command wall", spread(wallA), 1000, "ms");
    print("parts wall", spread(wallB), 1000, "ms");
    print("command cpu", spread(cpuA), 1000, "ms");
    print("parts cpu", spread(cpuB), 1000, "ms");
    // Ratios near a goal need the second decimal: 1.24 and 1.16 both print as 1.2 with one.
    print("wall ratio A/B", spread(wallRatio), 1, "x ", 2);
    print("cpu ratio A/B", spread(cpuRatio), 1, "x ", 2);
    std::fflush(stdout);
}

std::string load()
{
    std::string text = readFile("/proc/loadavg");
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

}  // namespace

int main()
{
    // The batches run without a terminal window, as tarvelon-cli runs them.
    setenv("TARVELON_BATCH_TERMINAL", "0", 1);
    const char* value = std::getenv("TARVELON_BENCH_RUNS");
    const int runs = std::max(1, value && *value ? std::atoi(value) : 5);
    try {
        std::printf("load average before: %s\n", load().c_str());
        const Setup setup;
        pairs("addon Demo.rfa --pack OUT  vs  its unpack.bat + pack.bat", AddonPack{setup}, runs);
        pairs("50 maps: addon MapNN.rfa  vs  their unpack.bat", FiftyMaps{setup}, runs);
        std::printf("load average after: %s\n", load().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_batches: %s\n", e.what());
        return 1;
    }
    return 0;
}
