// bench_rfa_memory <MB>...: the peak resident memory of rfaPack (stored and -Compress)
// and rfaunpack on generated corpora of the given sizes, measured per child process
// (wait4). It must not grow with the corpus.

#include "PeakMemory.h"
#include "Corpus.h"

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
    return 0;
}
