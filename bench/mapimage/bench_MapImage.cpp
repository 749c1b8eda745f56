// bench_mapimage [benchmark options]: an 8192 x 8192 JPEG overview, made at run time,
// loaded into the 512 x 512 map frame
//   - as the window loads it (readScaledPicture: the decoder scales while decoding),
//   - and, as the baseline, decoded at full size and then scaled.
// First the peak resident memory of one process per way of loading (wait4 on a child
// that loads the picture once), then the times.
//
// Internal modes: bench_mapimage --make FILE, bench_mapimage --load scaled|full|none FILE.

#include "app/PictureFrame.h"

#include "PeakMemory.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int side = 8192;
constexpr QSize frame(512, 512);
std::string g_picture;

// Terrain-like: broad colour fields, a grid of roads and fine noise, so that the JPEG
// carries detail in every block as an exported overview does.
int makePicture(const char* file)
{
    QImage image(side, side, QImage::Format_RGB32);
    std::uint32_t noise = 2463534242u;
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const double field = std::sin(x / 700.0) * std::cos(y / 530.0);
            const int grain = int(noise & 31) - 16;
            int r = 70 + int(50 * field) + grain;
            int g = 110 + int(40 * field) + grain;
            int b = 50 + int(30 * std::sin((x + y) / 900.0)) + grain;
            if (x % 1024 < 12 || y % 1024 < 12)
                r = g = b = 150 + grain;
            line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    QImageWriter writer(QString::fromLocal8Bit(file), "jpeg");
    writer.setQuality(85);
    return writer.write(image) ? 0 : 1;
}

QImage fullDecodeThenScale(const QString& file)
{
    // The full picture takes 256 MB, more than Qt allows a reader by default.
    QImageReader::setAllocationLimit(0);
    QImageReader reader(file);
    const QImage full = reader.read();
    return full.scaled(frame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

int loadOnce(const char* mode, const char* file)
{
    const QString path = QString::fromLocal8Bit(file);
    QImage picture;
    if (std::strcmp(mode, "scaled") == 0)
        picture = tarvelon::app::readScaledPicture(path, frame);
    else if (std::strcmp(mode, "full") == 0)
        picture = fullDecodeThenScale(path);
    else
        return 0;
    return picture.size() == frame ? 0 : 1;
}

// Runs this program with the arguments; its peak resident memory in KiB, or -1.
long runChild(const std::vector<std::string>& arguments)
{
    return tarvelon::bench::peakMemoryKiB("/proc/self/exe", arguments);
}

void BM_ScaledWhileDecoding(benchmark::State& state)
{
    const QString path = QString::fromStdString(g_picture);
    for (auto _ : state)
        benchmark::DoNotOptimize(tarvelon::app::readScaledPicture(path, frame));
}
BENCHMARK(BM_ScaledWhileDecoding)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Baseline_FullDecodeThenScale(benchmark::State& state)
{
    const QString path = QString::fromStdString(g_picture);
    for (auto _ : state)
        benchmark::DoNotOptimize(fullDecodeThenScale(path));
}
BENCHMARK(BM_Baseline_FullDecodeThenScale)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--make") == 0)
        return makePicture(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--load") == 0)
        return loadOnce(argv[2], argv[3]);

    const fs::path folder = fs::temp_directory_path() / ("tarvelon-bench-mapimage-" + std::to_string(getpid()));
    fs::create_directories(folder);
    g_picture = (folder / "overview.jpg").string();
    // Made by a child, so that this process never holds the full picture before it
    // starts the children that are measured.
    if (runChild({argv[0], "--make", g_picture}) < 0) {
        std::fprintf(stderr, "cannot make %s\n", g_picture.c_str());
        return 1;
    }
    std::printf("%d x %d JPEG, %.1f MB\n", side, side, double(fs::file_size(g_picture)) / 1e6);
    std::printf("peak resident memory of a process that loads it once:\n");
    const struct {
        const char* mode;
        const char* what;
    } modes[] = {
        {"none", "loading nothing (the process itself)"},
        {"scaled", "scaled while decoding (the window)"},
        {"full", "baseline: full decode, then scaled"},
    };
    for (const auto& m : modes)
        std::printf("  %-40s %8ld KiB\n", m.what, runChild({argv[0], "--load", m.mode, g_picture}));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(folder);
    return 0;
}
