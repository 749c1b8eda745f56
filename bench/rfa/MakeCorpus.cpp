// Writes the archive benchmarks' corpus into a folder, so that other runs of the archive
// tools (the Windows builds under Wine) can be compared on the same files.
//   bench_rfa_corpus FOLDER MEGABYTES
#include "Corpus.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("Usage: bench_rfa_corpus FOLDER MEGABYTES\n", stderr);
        return 2;
    }
    const std::uint64_t bytes = tarvelon::bench::makeCorpus(argv[1], std::strtoull(argv[2], nullptr, 10));
    std::printf("%llu bytes\n", static_cast<unsigned long long>(bytes));
    return 0;
}
