// bench_picture [runs]: a level's own pictures and pathmaps, side by side with baselines
// in one run (default 9 pairs, after one warm-up pair; A B A B ...; each ratio pair by
// pair, printed as median [min-max]):
//   composing the picture from 64 colour tiles of 1024 x 1024 DXT1 (a 2048 m world)
//                                  against only reading those 64 files' bytes; goal 2x,
//   decoding a 4096 m world's level-0 pathmap (16 M pixels)
//                                  against copying its bytes once,
//   the check of an addon with its pathmaps against the same check without them.
// Then the peak memory of tarvelon-cli picture for 16, 64 and 256 tiles (goal: under
// 64 MB, flat in the number of tiles). TARVELON_BENCH_DIR chooses where the files are
// made (default: the system's temporary folder). No verdict: the figures are for reading.
#include "BenchFiles.h"
#include "PeakMemory.h"

#include "check/CheckLevel.h"
#include "picture/LevelPicture.h"
#include "picture/LevelSource.h"
#include "picture/Pathmap.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace tarvelon;
using bench::writeFile;

namespace {

// As LevelSource reads a file: its size, then its bytes in one read.
std::string readWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::size_t(fs::file_size(path)), '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
}

fs::path scratch()
{
    const char* base = std::getenv("TARVELON_BENCH_DIR");
    return (base ? fs::path(base) : fs::temp_directory_path()) / ("tarvelon-bench-" + std::to_string(std::random_device{}()));
}

// A level of world size with 256 m colour tiles of 1024 x 1024 DXT1 of random blocks,
// with the mip levels real tiles carry or without.
void makeTiledLevel(const fs::path& level, int world, bool mips = true)
{
    writeFile(level / "Init/Terrain.con", "GeometryTemplate.worldSize " + std::to_string(world)
                                              + "\r\nGeometryTemplate.texBaseName bf1942\\levels\\Bench\\Textures\\Tx\r\n");
    std::mt19937 random(7);
    std::string tile = "DDS ";
    const auto word = [&tile](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            tile.push_back(char(v >> (8 * i) & 0xFF));
    };
    word(124), word(0x1007), word(1024), word(1024), word(0), word(0), word(11);
    tile.append(44, '\0');
    word(32), word(4);
    tile += "DXT1";
    tile.append(40, '\0');
    for (int side = 1024; side >= (mips ? 1 : 1024); side /= 2)
        for (int i = 0; i < std::max(1, side / 4) * std::max(1, side / 4) * 8; ++i)
            tile.push_back(char(random()));
    const int tiles = world / 256;
    for (int row = 0; row < tiles; ++row)
        for (int column = 0; column < tiles; ++column) {
            char name[32];
            std::snprintf(name, sizeof name, "Tx%02dx%02d.dds", column, row);
            writeFile(level / "Textures" / name, tile);
        }
}

// A level-0 pathmap of a world: blocks of 64 m, a quarter of them all free, a quarter
// all blocked, the rest with pixels of their own.
picture::Pathmap pathmapOf(int world)
{
    const int bits = std::countr_zero(unsigned(world)) - 6;
    picture::Pathmap map = picture::Pathmap::sized(bits, bits, 6, 0);
    std::mt19937 random(11);
    for (int by = 0; by < (1 << bits); ++by)
        for (int bx = 0; bx < (1 << bits); ++bx) {
            const unsigned kind = random() % 4;
            for (int r = 0; r < 64; ++r)
                for (int c = 0; c < 64; ++c)
                    if (kind == 1 || (kind >= 2 && (r * 7 + c * 3 + int(random() % 5)) % 11 < 3))
                        map.setBlocked(bx * 64 + c, by * 64 + r, true);
        }
    return map;
}

// An addon of a 2048 m world: two search maps with 1000 spawn points each, 100 areas
// with order positions, 1000 soldier and vehicle spawns; its pathmaps optional.
void makeAddon(const fs::path& addon, bool pathmaps)
{
    std::string points, spawns;
    for (int i = 0; i < 1000; ++i) {
        const std::string x = std::to_string(100 + i), z = std::to_string(1900 - i);
        points += (i ? "," : "") + x + "/" + z;
        spawns += "Object.create S" + std::to_string(i) + "\r\nObject.absolutePosition " + x + "/30/" + z + "\r\n";
    }
    writeFile(addon / "ai.con", "aiSettings.setWorldMapSize 2048 2048\r\nrun AIPathFinding.con\r\nrun ai/StrategicAreas\r\n");
    writeFile(addon / "AIPathFinding.con", "ai.addSearchMap Tank0 0 0 25 3.0 0.3 2.5 0\r\nai.addSearchType Tank 0 0\r\n"
                                           "ai.setMapSpawnPoints 0 " + points + "\r\n"
                                           "ai.addSearchMap Infantry1 0 1.5 30 1.0 0.4 2.0 1\r\n"
                                           "ai.addSearchType Infantry 1 0\r\nai.setMapSpawnPoints 1 " + points
                                           + "\r\nai.loadMaps\r\n");
    std::string areas;
    for (int i = 0; i < 100; ++i) {
        const int x = 100 + 180 * (i % 10), z = 100 + 180 * (i / 10);
        areas += "aiStrategicArea.create A" + std::to_string(i) + " " + std::to_string(x) + "/" + std::to_string(z) + " "
            + std::to_string(x + 40) + "/" + std::to_string(z + 40) + " 50\r\naiStrategicArea.setSide 1\r\n"
            + "AIStrategicArea.setOrderPosition Infantry " + std::to_string(x + 30) + "/" + std::to_string(z + 30)
            + "\r\n";
    }
    writeFile(addon / "AI/StrategicAreas.con", areas);
    writeFile(addon / "SinglePlayer/SoldierSpawns.con", spawns);
    writeFile(addon / "SinglePlayer/ObjectSpawns.con", spawns);
    writeFile(addon / "SinglePlayer/ControlPoints.con", "Object.create CP\r\nObject.absolutePosition 1000/30/1000\r\n");
    if (pathmaps) {
        const std::string bytes = picture::pathmapBytes(pathmapOf(2048));
        for (const char* map : {"Tank0", "Infantry1"})
            for (int level = 0; level < 3; ++level)
                writeFile(addon / ("Pathfinding/" + std::string(map) + "Level" + std::to_string(level) + "Map.raw"), bytes);
    }
}

double seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void pair(const char* what, int runs, const std::function<void()>& a, const std::function<void()>& b,
          const char* goal)
{
    a(), b();
    std::vector<double> ta, tb, ratio;
    for (int i = 0; i < runs; ++i) {
        ta.push_back(seconds(a));
        tb.push_back(seconds(b));
        ratio.push_back(ta.back() / tb.back());
    }
    std::printf("%s\n  %.2f ms against %.2f ms: %.2fx [%.2f-%.2f]%s\n", what, median(ta) * 1000, median(tb) * 1000,
                median(ratio), *std::min_element(ratio.begin(), ratio.end()),
                *std::max_element(ratio.begin(), ratio.end()), goal);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const fs::path root = scratch();
    const fs::path tiled = root / "tiled";
    makeTiledLevel(tiled, 2048);

    std::vector<fs::path> tiles;
    for (const auto& entry : fs::directory_iterator(tiled / "Textures"))
        tiles.push_back(entry.path());
    pair("Picture of 64 colour tiles (1024 x 1024 DXT1 with their mip levels) against reading their bytes", runs,
         [&] {
             const picture::LevelPicture shown = picture::levelPicture(picture::LevelSource::fromFolder(tiled.string()), 2048);
             if (shown.kind != picture::PictureKind::ColourTiles)
                 std::abort();
         },
         [&] {
             std::size_t bytes = 0;
             for (const fs::path& tile : tiles)
                 bytes += readWhole(tile).size();
             if (bytes == 0)
                 std::abort();
         },
         " (goal: at most 2x)");
    const fs::path bare = root / "bare";
    makeTiledLevel(bare, 2048, false);
    std::vector<fs::path> bareTiles;
    for (const auto& entry : fs::directory_iterator(bare / "Textures"))
        bareTiles.push_back(entry.path());
    pair("The same tiles without mip levels (every block's mean) against reading their bytes", runs,
         [&] { picture::levelPicture(picture::LevelSource::fromFolder(bare.string()), 2048); },
         [&] {
             for (const fs::path& tile : bareTiles)
                 readWhole(tile);
         },
         "");

    const std::string pathmap = picture::pathmapBytes(pathmapOf(4096));
    writeFile(root / "pathmap.raw", pathmap);
    pair("Reading and decoding a 4096 m world's level-0 pathmap (16 M pixels) against only reading it", runs,
         [&] {
             if (picture::readPathmap(readWhole(root / "pathmap.raw"), "p.raw").width != 4096)
                 std::abort();
         },
         [&] {
             if (readWhole(root / "pathmap.raw").size() != pathmap.size())
                 std::abort();
         },
         "");
    std::printf("  (the file: %zu bytes, a quarter of its blocks all free, a quarter all blocked)\n", pathmap.size());

    makeAddon(root / "with", true);
    makeAddon(root / "without", false);
    pair("The check of an addon with its pathmaps (2 search maps, 3 levels each) against without", runs,
         [&] { check::checkPath((root / "with").string()); },
         [&] { check::checkPath((root / "without").string()); }, "");

    std::printf("Peak memory of tarvelon-cli picture (goal: under 64 MB, flat in the tiles)\n");
    fs::create_directories(root / "program");
    for (const int world : {1024, 2048, 4096}) {
        const fs::path level = root / ("level" + std::to_string(world));
        if (world != 2048)
            makeTiledLevel(level, world);
        const long peak
            = bench::peakMemoryKiB(TARVELON_CLI, {"tarvelon-cli", "--program-folder", (root / "program").string(),
                                                  "picture", (world == 2048 ? tiled : level).string(),
                                                  (root / "out.png").string()});
        std::printf("  %3d tiles: %.1f MB\n", (world / 256) * (world / 256), double(peak) / 1024);
        if (world != 2048)
            fs::remove_all(level);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
