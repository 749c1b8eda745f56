// The check of an addon made by "Start" from a map with 1000 soldier and 1000 object
// spawns, with 100 strategic areas, side by side with loading every one of its 19
// scripts into the script editor's text box, as a user who reads them by hand would.
// Goal: the check takes less time than the loading. TARVELON_BENCH_DIR chooses the
// folder the program folder is made in (default: the system's temporary folder).
// Run offscreen: QT_QPA_PLATFORM=offscreen bench/bench_check
#include "BenchFiles.h"
#include "check/CheckLevel.h"
#include "generate/GenerateAddon.h"
#include "generate/ScriptEditor.h"
#include "lines/Text.h"
#include "platform/Files.h"
#include "platform/HostPath.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;
using namespace tarvelon;
using bench::writeFile;

namespace {

std::string spawnScript(const char* kind, int spawns)
{
    std::string s;
    for (int i = 0; i < spawns; ++i) {
        s += "Object.create " + std::string(kind) + "_" + std::to_string(i) + "\r\n";
        s += "Object.absolutePosition " + std::to_string(100 + i) + ".25/37.5/" + std::to_string(1900 - i) + ".75\r\n";
        s += "Object.rotation 0.000000/0.000000/0.000000\r\n";
        s += "Object.setTeam " + std::to_string(1 + i % 2) + "\r\n";
    }
    return s;
}

// 100 areas on a 10 x 10 grid, each linked both ways with its right and lower
// neighbours, as the neighbour walk writes them.
std::string strategicAreas()
{
    const auto name = [](int i) { return "Area" + std::to_string(i); };
    std::string s = "rem *** areas\r\n";
    for (int i = 0; i < 100; ++i) {
        const int x = 100 + 180 * (i % 10), z = 100 + 180 * (i / 10);
        s += "aiStrategicArea.create " + name(i) + " " + std::to_string(x) + "/" + std::to_string(z) + " "
            + std::to_string(x + 40) + "/" + std::to_string(z + 40) + " 50\r\n \r\n";
    }
    s += "\r\n \r\n \r\n";
    for (int i = 0; i < 100; ++i) {
        s += "aiStrategicArea.setActive " + name(i) + "\r\n";
        for (const int j : {i - 10, i - 1, i + 1, i + 10})
            if (j >= 0 && j < 100 && (j / 10 == i / 10 || j % 10 == i % 10))
                s += "AIStrategicArea.addNeighbour " + name(j) + "\r\n";
        s += "aiStrategicArea.addObjectTypeFlag ControlPoint\r\n";
        const int x = 130 + 180 * (i % 10), z = 130 + 180 * (i / 10);
        for (const char* type : {"Infantry", "Car", "Tank"})
            s += "AIStrategicArea.setOrderPosition " + std::string(type) + " " + std::to_string(x) + "/"
                + std::to_string(z) + "\r\n";
        s += "aiStrategicArea.setSide " + std::to_string(i % 3) + "\r\n\r\n";
    }
    return s + "\r\n";
}

struct Addon {
    fs::path root;
    std::string folder;  // the addon folder as the program spells it

    Addon()
    {
        const char* base = std::getenv("TARVELON_BENCH_DIR");
        root = (base ? fs::path(base) : fs::temp_directory_path())
            / ("tarvelon-bench-" + std::to_string(std::random_device{}()));
        for (const char* dir : {"temp/con files", "Network", "bf1942/levels"})
            fs::create_directories(root / dir);
        for (const char* name : {"conditions.con", "strategies.con", "prerequisites.con"})
            fs::copy_file(fs::path(TARVELON_DATA_DIR) / name, root / "temp/con files" / name);
        const fs::path conquest = root / "bf1942/levels/bench/conquest";
        writeFile(conquest / "SoldierSpawns.con", spawnScript("SoldierSpawn", 1000));
        writeFile(conquest / "ObjectSpawns.con", spawnScript("ObjectSpawner", 1000));
        for (const char* name : {"ControlPoints.con", "ControlPointTemplates.con", "ObjectSpawnTemplates.con",
                                 "SoldierSpawnTemplates.con", "spawnPointManagerSettings.con"})
            writeFile(conquest / name, "rem *** " + std::string(name) + "\r\n");

        project::MapProject p;
        p.programFolder = root.string() + "/";
        p.mapName = "bench";
        p.levelFolder = p.programFolder + "bf1942\\levels\\bench\\";
        p.worldSize = 2048;
        folder = generate::generateAddonScripts(p, true, true).addonFolder;
        platform::writeBytes(folder + "AI\\StrategicAreas.con", strategicAreas());
    }
    ~Addon()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Addon& addon()
{
    static Addon a;
    return a;
}

void BM_CheckAddon(benchmark::State& state)
{
    const Addon& a = addon();
    for (auto _ : state)
        benchmark::DoNotOptimize(check::checkPath(platform::hostPath(a.folder)));
}

// Every entry of the script editor's list loaded into its text box, as ListBox1Click does.
void BM_LoadAddonIntoScriptEditor(benchmark::State& state)
{
    const Addon& a = addon();
    QPlainTextEdit editor;
    editor.setLineWrapMode(QPlainTextEdit::NoWrap);
    for (auto _ : state) {
        for (const std::string& entry : generate::scriptEditorEntries()) {
            const std::string text = generate::loadScriptText(a.folder, entry);
            editor.setPlainText(QString::fromLatin1(text.data(), qsizetype(text.size())));
        }
        benchmark::DoNotOptimize(editor.document()->blockCount());
    }
}

}  // namespace

BENCHMARK(BM_CheckAddon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAddonIntoScriptEditor)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
