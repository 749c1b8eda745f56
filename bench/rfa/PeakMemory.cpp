// bench_rfa_memory <MB>...: the peak resident memory of rfaPack (stored and -Compress)
// and rfaunpack on generated corpora of the given sizes, measured per child process
// (wait4). It must not grow with the corpus. Then rfaunpack on hostile archives: one
// that claims 16 GiB in 1,024 entries sharing a 16 MiB segment (refused), and one of
// the largest segments still accepted (1 MiB), which must stay as small.

#include "PeakMemory.h"
#include "Corpus.h"

#include "rfa/Lzo.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the program arguments[0] in folder; its peak resident memory in KiB, or -1.
long peakKiB(const fs::path& folder, const std::vector<std::string>& arguments)
{
    return tarvelon::bench::peakMemoryKiB(arguments[0].c_str(), arguments, folder.c_str());
}

std::string u32(std::uint32_t v)
{
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// A compressed archive of entries that all share one block of segments of zeros,
// each segment segmentSize bytes.
void writeSharedSegments(const fs::path& path, std::uint32_t entries, std::uint32_t segments, std::uint32_t segmentSize)
{
    std::vector<std::uint8_t> stream;
    tarvelon::rfa::lzo::Compressor().compress(std::string(segmentSize, '\0'), stream, tarvelon::rfa::lzo::Method::Fast);
    std::string block = u32(segments);
    for (std::uint32_t i = 0; i < segments; ++i)
        block += u32(std::uint32_t(stream.size())) + u32(segmentSize) + u32(std::uint32_t(i * stream.size()));
    for (std::uint32_t i = 0; i < segments; ++i)
        block.append(stream.begin(), stream.end());
    std::string table = u32(entries);
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::string name = "bf1942/levels/Bomb/f" + std::to_string(i) + ".raw";
        table += u32(std::uint32_t(name.size())) + name + u32(std::uint32_t(block.size())) + u32(segments * segmentSize)
            + u32(8) + u32(0) + u32(0) + u32(0);
    }
    tarvelon::bench::writeBytes(path, u32(std::uint32_t(8 + block.size())) + u32(1) + block + table + u32(0));
}

void hostileRow(const fs::path& dir, const char* label, const std::string& archive)
{
    fs::remove_all(dir / "out");
    fs::create_directories(dir / "out");
    const auto start = std::chrono::steady_clock::now();
    const auto run = tarvelon::bench::runMeasured((std::string(TARVELON_BUILD_ROOT) + "/rfaunpack").c_str(),
                                                  {"rfaunpack", archive, "out"}, dir.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-44s %9ld KiB  exit %d  %7.3f s  archive %8ju bytes\n", label, run.peakKiB, run.exitStatus, seconds,
                std::uintmax_t(fs::file_size(dir / archive)));
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string root = TARVELON_BUILD_ROOT;
    std::printf("%8s %14s %14s %14s %14s\n", "corpus", "pack stored", "pack -Compress", "unpack stored",
                "unpack compr.");
    for (int i = 1; i < argc; ++i) {
        const unsigned long megabytes = std::strtoul(argv[i], nullptr, 10);
        const fs::path dir = fs::temp_directory_path() / ("tarvelon-bench-memory-" + std::to_string(getpid()));
        fs::remove_all(dir);
        tarvelon::bench::makeCorpus(dir / "src", megabytes);
        const long packS = peakKiB(dir, {root + "/rfaPack", "src", "bf1942/levels/Bench", "s.rfa"});
        const long packC = peakKiB(dir, {root + "/rfaPack", "src", "bf1942/levels/Bench", "c.rfa", "-Compress"});
        fs::remove_all(dir / "src");
        fs::create_directories(dir / "out-s");
        fs::create_directories(dir / "out-c");
        const long unpackS = peakKiB(dir, {root + "/rfaunpack", "s.rfa", "out-s"});
        const long unpackC = peakKiB(dir, {root + "/rfaunpack", "c.rfa", "out-c"});
        fs::remove_all(dir);
        std::printf("%5lu MB %11ld KiB %11ld KiB %11ld KiB %11ld KiB\n", megabytes, packS, packC, unpackS, unpackC);
    }

    const fs::path dir = fs::temp_directory_path() / ("tarvelon-bench-hostile-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::printf("\nrfaunpack on hostile archives (1 = refused):\n");
    writeSharedSegments(dir / "bomb16.rfa", 1024, 1, 16u << 20);
    hostileRow(dir, "1,024 entries sharing one 16 MiB segment", "bomb16.rfa");
    writeSharedSegments(dir / "big1.rfa", 1, 128, 1u << 20);
    hostileRow(dir, "one entry of 128 segments of 1 MiB (128 MiB)", "big1.rfa");
    writeSharedSegments(dir / "normal.rfa", 1, 4096, 32768);
    hostileRow(dir, "one entry of 4,096 segments of 32 KiB (128 MiB)", "normal.rfa");
    fs::remove_all(dir);
    return 0;
}
