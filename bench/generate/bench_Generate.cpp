// The whole "Start" run on a map with 1000 soldier and 1000 object spawns in
// 20,000-line spawn scripts, side by side with a plain copy of the same input files.
// Goal: the run takes no more than twice the plain copy. TARVELON_BENCH_DIR chooses
// the folder the program folder is made in (default: the system's temporary folder).
#include "BenchFiles.h"
#include "generate/GenerateAddon.h"
#include "generate/PathfindingScript.h"
#include "platform/Files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace tarvelon;
using bench::writeFile;

namespace {

// A spawn script of 20 lines per spawn, as level editors write them.
std::string spawnScript(const char* kind, int spawns, int lines)
{
    std::string s;
    int written = 0;
    for (int i = 0; i < spawns; ++i) {
        s += "Object.create " + std::string(kind) + "_" + std::to_string(i) + "\r\n";
        s += "Object.absolutePosition " + std::to_string(100 + i) + ".25/37.5/" + std::to_string(2000 - i) + ".75\r\n";
        s += "Object.rotation 0.000000/0.000000/0.000000\r\n";
        s += "Object.setTeam " + std::to_string(1 + i % 2) + "\r\n";
        written += 4;
        for (int k = 0; written < lines * (i + 1) / spawns; ++k, ++written)
            s += "rem *** spawn " + std::to_string(i) + " setting " + std::to_string(k) + " ***\r\n";
    }
    return s;
}

struct Program {
    fs::path root;
    std::vector<fs::path> inputs;  // every file the run reads
    std::int64_t inputBytes = 0;

    Program()
    {
        const char* base = std::getenv("TARVELON_BENCH_DIR");
        root = (base ? fs::path(base) : fs::temp_directory_path())
            / ("tarvelon-bench-" + std::to_string(std::random_device{}()));
        for (const char* dir : {"temp/con files", "Network", "bf1942/levels", "plain"})
            fs::create_directories(root / dir);
        const fs::path conquest = root / "bf1942/levels/bench/conquest";
        writeFile(conquest / "SoldierSpawns.con", spawnScript("SoldierSpawn", 1000, 20000));
        writeFile(conquest / "ObjectSpawns.con", spawnScript("ObjectSpawner", 1000, 20000));
        for (const char* name : {"ControlPoints.con", "ControlPointTemplates.con", "ObjectSpawnTemplates.con",
                                 "SoldierSpawnTemplates.con", "spawnPointManagerSettings.con"})
            writeFile(conquest / name, spawnScript("Other", 20, 400));
        for (const char* name : {"conditions.con", "strategies.con", "prerequisites.con"})
            writeFile(root / "temp/con files" / name, spawnScript("rem", 10, 100));
        for (const auto& dir : {conquest, root / "temp/con files"})
            for (const auto& entry : fs::directory_iterator(dir)) {
                inputs.push_back(entry.path());
                inputBytes += std::int64_t(entry.file_size());
            }
    }
    ~Program()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Program& program()
{
    static Program p;
    return p;
}

void generateOnce(const Program& prog)
{
    project::MapProject p;
    p.programFolder = prog.root.string() + "/";
    p.mapName = "bench";
    p.levelFolder = p.programFolder + "bf1942\\levels\\bench\\";
    p.worldSize = 2048;
    benchmark::DoNotOptimize(generate::generateAddonScripts(p, true, true));
}

void copyOnce(const Program& prog)
{
    for (const auto& input : prog.inputs)
        fs::copy_file(input, prog.root / "plain" / input.filename(), fs::copy_options::overwrite_existing);
}

// First "Start" of a map: no addon yet. The plain copy goes to an empty folder too.
void BM_GenerateIntoNewAddon(benchmark::State& state)
{
    Program& prog = program();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(prog.root / "bf1942/levels/bench_001");
        state.ResumeTiming();
        generateOnce(prog);
    }
    state.SetBytesProcessed(state.iterations() * prog.inputBytes);
}

void BM_PlainCopyIntoNewFolder(benchmark::State& state)
{
    Program& prog = program();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(prog.root / "plain");
        fs::create_directories(prog.root / "plain");
        state.ResumeTiming();
        copyOnce(prog);
    }
    state.SetBytesProcessed(state.iterations() * prog.inputBytes);
}

// The same copies through the program's own file layer (path resolution, temporary
// file and rename): the cost every generated or copied file pays before any script work.
void BM_ProgramCopyIntoNewFolder(benchmark::State& state)
{
    Program& prog = program();
    const std::string plain = prog.root.string() + "/plain/";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(prog.root / "plain");
        fs::create_directories(prog.root / "plain");
        state.ResumeTiming();
        for (const auto& input : prog.inputs)
            platform::copyFile(input.string(), plain + input.filename().string());
    }
    state.SetBytesProcessed(state.iterations() * prog.inputBytes);
}

// The spawn-point extraction alone, on both spawn scripts already in memory.
void BM_ExtractSpawnPointsInMemory(benchmark::State& state)
{
    Program& prog = program();
    const fs::path conquest = prog.root / "bf1942/levels/bench/conquest";
    const std::string soldiers = platform::readBytes((conquest / "SoldierSpawns.con").string());
    const std::string objects = platform::readBytes((conquest / "ObjectSpawns.con").string());
    for (auto _ : state) {
        benchmark::DoNotOptimize(generate::extractSpawnPointsFromBytes("SoldierSpawns.con", soldiers));
        benchmark::DoNotOptimize(generate::extractSpawnPointsFromBytes("ObjectSpawns.con", objects));
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(soldiers.size() + objects.size()));
}

// "Start" again over an existing addon: every file is replaced.
void BM_GenerateOverExistingAddon(benchmark::State& state)
{
    Program& prog = program();
    generateOnce(prog);
    for (auto _ : state)
        generateOnce(prog);
    state.SetBytesProcessed(state.iterations() * prog.inputBytes);
}

void BM_PlainCopyOverExistingFiles(benchmark::State& state)
{
    Program& prog = program();
    copyOnce(prog);
    for (auto _ : state)
        copyOnce(prog);
    state.SetBytesProcessed(state.iterations() * prog.inputBytes);
}

}  // namespace

BENCHMARK(BM_GenerateIntoNewAddon)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainCopyIntoNewFolder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProgramCopyIntoNewFolder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtractSpawnPointsInMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerateOverExistingAddon)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainCopyOverExistingFiles)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
