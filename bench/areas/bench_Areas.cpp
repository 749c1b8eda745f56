// bench_areas [benchmark options]: a level with 1,000 spawn points (600 soldier, 400
// vehicle) and 64 control points on a 2048 map.
//   - BM_ReadLevel: its four scripts read as the areas tab reads them, beside
//     BM_Baseline_ReadBytes, the same files only read into memory;
//   - BM_Propose: the 64 areas and their neighbours proposed;
//   - BM_Repaint: one repaint of the map picture with every layer and 64 area outlines,
//     beside BM_Baseline_PictureOnly, the picture alone. A repaint within 16 ms keeps
//     the tab interactive.
#include "BenchFiles.h"
#include "app/MapLayers.h"
#include "areas/LevelContent.h"
#include "platform/Files.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;
using namespace tarvelon;
using bench::writeFile;

namespace {

// The mapping holds a world size of 2048 and a map scale of 4; layersOf converts every world point
// to pixels through it and copies both values into the layers.
constexpr areas::WorldMapping mapping{2048, 4};
// Set in main before any benchmark runs, and read by every benchmark through levelFolder.
fs::path g_level;

// X and z are drawn from [20, 2028), so every point lies at least 20 units inside the 2048 map.
// The height is fixed at 40.5, and std::to_string prints six decimals.
std::string position(std::mt19937& random)
{
    std::uniform_real_distribution<double> at(20, 2028);
    return std::to_string(at(random)) + "/40.5/" + std::to_string(at(random));
}

void makeLevel(const fs::path& level)
{
    // The fixed seed gives the same level on every run, so timings from separate runs can be
    // compared.
    std::mt19937 random(42);
    std::string soldiers;
    std::string vehicles;
    // The i % 8 repeats eight names, Soldier_0 to Soldier_7, over the 600 spawns.
    for (int i = 0; i < 600; ++i)
        soldiers += "Object.create Soldier_" + std::to_string(i % 8) + "\r\nObject.absolutePosition " + position(random)
            + "\r\nObject.rotation 0/0/0\r\n\r\n";
    for (int i = 0; i < 400; ++i)
        vehicles += "Object.create Spawner_" + std::to_string(i % 8) + "\r\nObject.absolutePosition " + position(random)
            + "\r\nObject.rotation 0/0/0\r\nObject.setTeam 1\r\n\r\n";
    std::string points;
    std::string templates;
    // Each control point gets id i and a template of the same name, with team i % 3 (0, 1 or 2),
    // radius 30 and area value i.
    for (int i = 0; i < 64; ++i) {
        const std::string name = "CP_" + std::to_string(i);
        points += "Object.create " + name + "\r\nObject.absolutePosition " + position(random)
            + "\r\nObject.setControlPointId " + std::to_string(i) + "\r\n\r\n";
        templates += "ObjectTemplate.create ControlPoint " + name + "\r\nObjectTemplate.setTeam "
            + std::to_string(i % 3) + "\r\nObjectTemplate.radius 30\r\nObjectTemplate.areaValue " + std::to_string(i)
            + "\r\nObjectTemplate.setControlPointName Point " + std::to_string(i) + "\r\n\r\n";
    }
    writeFile(level / "Conquest/SoldierSpawns.con", soldiers);
    writeFile(level / "Conquest/ObjectSpawns.con", vehicles);
    writeFile(level / "Conquest/ControlPoints.con", points);
    writeFile(level / "Conquest/ControlPointTemplates.con", templates);
}

std::string levelFolder()
{
    // The trailing slash matters: BM_Baseline_ReadBytes appends "Conquest/" straight onto this
    // string.
    return g_level.string() + "/";
}

app::MapLayersContent layersOf(const areas::LevelContent& level, const areas::Proposal& proposal)
{
    app::MapLayersContent c;
    for (const auto& p : level.controlPoints)
        c.controlPoints.push_back(
            {QPointF(mapping.pixelX(p.x), mapping.pixelY(p.y)), QString::fromStdString(p.name), p.team});
    for (const auto& p : level.soldierSpawns)
        c.soldierSpawns.emplace_back(mapping.pixelX(p.x), mapping.pixelY(p.y));
    for (const auto& p : level.vehicleSpawns)
        c.vehicleSpawns.emplace_back(mapping.pixelX(p.x), mapping.pixelY(p.y));
    // The area corners are used as they come from the proposal. Only control points and spawns
    // pass through the mapping.
    for (const auto& a : proposal.areas)
        c.areas.push_back({QRect(QPoint(a.first.x, a.first.y), QPoint(a.second.x, a.second.y)),
                           QString::fromStdString(a.properties.name), areas::sideChoice(a.properties.side)->number});
    c.selected = 3;
    c.worldSize = mapping.worldSize;
    c.mapScale = mapping.mapScale;
    return c;
}

QImage picture()
{
    // Each pixel gets its own colour. For example, (80, 16) gives red 70, green 102 and blue 50 +
    // (80 ^ 16) % 40 = 74.
    QImage image(512, 512, QImage::Format_RGB32);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            image.setPixel(x, y, qRgb(60 + x / 8, 100 + y / 8, 50 + (x ^ y) % 40));
    return image;
}

void BM_ReadLevel(benchmark::State& state)
{
    // The whole level is parsed on every iteration, and DoNotOptimize keeps the result from being
    // dropped.
    for (auto _ : state)
        benchmark::DoNotOptimize(areas::readLevelContent(levelFolder()));
}
BENCHMARK(BM_ReadLevel)->Unit(benchmark::kMillisecond);

void BM_Baseline_ReadBytes(benchmark::State& state)
{
    for (auto _ : state)
        for (const char* f :
             {"SoldierSpawns.con", "ObjectSpawns.con", "ControlPoints.con", "ControlPointTemplates.con"})
            benchmark::DoNotOptimize(platform::readBytes(levelFolder() + "Conquest/" + f));
}
BENCHMARK(BM_Baseline_ReadBytes)->Unit(benchmark::kMillisecond);

void BM_Propose(benchmark::State& state)
{
    // The level is read once, outside the loop, so only the proposal is timed.
    const areas::LevelContent level = areas::readLevelContent(levelFolder());
    for (auto _ : state)
        benchmark::DoNotOptimize(areas::proposeFromLevel(level, mapping));
}
BENCHMARK(BM_Propose)->Unit(benchmark::kMillisecond);

// The window's frame: the picture stretched into 512 x 512, then the layers over it.
void repaint(benchmark::State& state, bool layers)
{
    // Reading, proposing, building the layers and making the picture all happen before the loop,
    // so only painting is timed.
    const areas::LevelContent level = areas::readLevelContent(levelFolder());
    const app::MapLayersContent content = layersOf(level, areas::proposeFromLevel(level, mapping));
    const QImage map = picture();
    QImage frame(512, 512, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // A new painter on each iteration, ended before the loop body finishes, makes each
        // iteration one complete repaint of the same reused frame.
        QPainter painter(&frame);
        painter.drawImage(QRect(0, 0, 512, 512), map);
        if (layers)
            app::paintMapLayers(painter, content, app::LayerSwitches{});
        // Ending the painter before the bits are read means the frame holds the finished paint.
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}

void BM_Repaint(benchmark::State& state)
{
    repaint(state, true);
}
BENCHMARK(BM_Repaint)->Unit(benchmark::kMillisecond);

void BM_Baseline_PictureOnly(benchmark::State& state)
{
    repaint(state, false);
}
BENCHMARK(BM_Baseline_PictureOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The platform must be set before QApplication is built, so the benchmark needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The clock count makes the folder name differ from one run to the next.
    g_level = fs::temp_directory_path()
        / ("tarvelon-bench-areas-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    makeLevel(g_level);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The level is removed only after every benchmark has finished.
    fs::remove_all(g_level);
    return 0;
}
