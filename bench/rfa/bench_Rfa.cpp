// Archive tools against the physical limits, side by side in one run on the same
// corpus: stored pack and unpack against copying the files, compressed pack against
// single-core LZO1X-999 of the same bytes, compressed unpack against bare LZO1X
// decompression. TARVELON_BENCH_CORPUS_MB sets the corpus size (default 64).

#include "Corpus.h"

#include "rfa/ArchiveWriter.h"
#include "rfa/Extract.h"
#include "rfa/Lzo.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

namespace fs = std::filesystem;
using namespace tarvelon;

namespace {

struct Corpus {
    fs::path root;
    std::uint64_t bytes = 0;
    std::vector<fs::path> files;
    std::vector<std::string> segments;               // the bytes cut as the packer cuts them
    std::vector<std::vector<std::uint8_t>> streams;  // their LZO1X-999 streams
    fs::path storedArchive, compressedArchive;

    Corpus()
    {
        const char* size = std::getenv("TARVELON_BENCH_CORPUS_MB");
        root = fs::temp_directory_path() / ("tarvelon-bench-rfa-" + std::to_string(std::random_device{}()));
        fs::remove_all(root);
        bytes = bench::makeCorpus(root / "src", size ? std::strtoull(size, nullptr, 10) : 64);
        for (const auto& entry : fs::recursive_directory_iterator(root / "src"))
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
                std::ifstream in(entry.path(), std::ios::binary);
                std::string data((std::istreambuf_iterator<char>(in)), {});
                for (std::size_t at = 0; at < data.size(); at += rfa::segmentSize)
                    segments.push_back(data.substr(at, rfa::segmentSize));
            }
        rfa::lzo::Compressor compressor;
        streams.resize(segments.size());
        for (std::size_t i = 0; i < segments.size(); ++i)
            compressor.compress(segments[i], streams[i]);
        storedArchive = root / "stored.rfa";
        compressedArchive = root / "compressed.rfa";
        rfa::packFolder(root / "src", "bf1942/levels/Bench", storedArchive);
        rfa::PackOptions compress;
        compress.compress = true;
        rfa::packFolder(root / "src", "bf1942/levels/Bench", compressedArchive, compress);
        for (const auto& file : files)
            bench::dropFromCache(file);
        bench::dropFromCache(storedArchive);
        bench::dropFromCache(compressedArchive);
    }
    ~Corpus() { fs::remove_all(root); }
};

Corpus& corpus()
{
    static Corpus instance;
    return instance;
}

// A fresh, empty output folder, made and removed outside the timing.
fs::path freshFolder(benchmark::State& state, const char* name)
{
    state.PauseTiming();
    const fs::path out = corpus().root / name;
    fs::remove_all(out);
    fs::create_directories(out);
    state.ResumeTiming();
    return out;
}

void finish(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * std::int64_t(corpus().bytes));
}

void copyFiles(benchmark::State& state)
{
    for (auto _ : state) {
        const fs::path out = freshFolder(state, "copy");
        const fs::path src = corpus().root / "src";
        for (const auto& file : corpus().files) {
            const fs::path target = out / fs::relative(file, src);
            fs::create_directories(target.parent_path());
            fs::copy_file(file, target);
        }
    }
    finish(state);
}

void packStored(benchmark::State& state)
{
    for (auto _ : state) {
        freshFolder(state, "pack");
        rfa::packFolder(corpus().root / "src", "bf1942/levels/Bench", corpus().root / "pack/out.rfa");
    }
    finish(state);
}

void unpackStored(benchmark::State& state)
{
    for (auto _ : state)
        rfa::extractArchive(corpus().storedArchive, freshFolder(state, "unpack"));
    finish(state);
}

void lzo999SingleCore(benchmark::State& state)
{
    rfa::lzo::Compressor compressor;
    std::vector<std::uint8_t> stream;
    for (auto _ : state)
        for (const auto& segment : corpus().segments) {
            compressor.compress(segment, stream);
            benchmark::DoNotOptimize(stream.data());
        }
    finish(state);
}

void packCompressed(benchmark::State& state)
{
    rfa::PackOptions options;
    options.compress = true;
    options.threads = unsigned(state.range(0));
    for (auto _ : state) {
        freshFolder(state, "pack");
        rfa::packFolder(corpus().root / "src", "bf1942/levels/Bench", corpus().root / "pack/out.rfa", options);
    }
    finish(state);
}

void lzoDecompress(benchmark::State& state)
{
    std::vector<std::uint8_t> out(rfa::segmentSize);
    for (auto _ : state)
        for (std::size_t i = 0; i < corpus().streams.size(); ++i) {
            const auto& stream = corpus().streams[i];
            if (rfa::lzo::decompressExact(stream.data(), stream.size(), out.data(), corpus().segments[i].size()) != 0)
                state.SkipWithError("stream does not decode");
            benchmark::DoNotOptimize(out.data());
        }
    finish(state);
}

void unpackCompressed(benchmark::State& state)
{
    for (auto _ : state)
        rfa::extractArchive(corpus().compressedArchive, freshFolder(state, "unpack"));
    finish(state);
}

// Collects each run's throughput so the goals can be printed side by side at the end.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> rates;
    std::map<std::string, double> cpu;  // CPU time of all threads per run

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const auto it = run.counters.find("bytes_per_second");
            const std::string args = run.run_name.args;
            const std::string name = run.run_name.function_name + (args.empty() ? "" : "/" + args);
            if (it != run.counters.end())
                rates[name] = it->second;
            cpu[name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void goal(const char* what, const std::string& ours, const std::string& limit, double wanted) const
    {
        const auto a = rates.find(ours), b = rates.find(limit);
        if (a == rates.end() || b == rates.end())
            return;
        const double ratio = a->second / b->second;
        std::printf("%-30s %5.2fx of %-18s (goal %.1fx) %-6s CPU time %.2fx of it\n", what, ratio, limit.c_str(),
                    wanted, ratio >= wanted ? "met" : "MISSED", cpu.at(ours) / cpu.at(limit));
    }
};

}  // namespace

// CPU time counts every thread of the process, so the work can be compared even when
// other programs take the processors.
BENCHMARK(copyFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(2);
BENCHMARK(packStored)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(2);
BENCHMARK(unpackStored)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(2);
BENCHMARK(lzo999SingleCore)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(1);
BENCHMARK(packCompressed)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(1);
BENCHMARK(lzoDecompress)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(2);
BENCHMARK(unpackCompressed)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(2);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    corpus();
    std::printf("Corpus: %llu bytes in %zu files, %zu segments\n", static_cast<unsigned long long>(corpus().bytes),
                corpus().files.size(), corpus().segments.size());
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.goal("stored pack", "packStored", "copyFiles", 0.8);
    reporter.goal("stored unpack", "unpackStored", "copyFiles", 0.8);
    reporter.goal("compressed pack (2 threads)", "packCompressed/2", "lzo999SingleCore", 1.5);
    reporter.goal("compressed unpack", "unpackCompressed", "lzoDecompress", 0.8);
    benchmark::Shutdown();
    return 0;
}
