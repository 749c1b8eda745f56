// bench_rfa [MB] [runs] [stored|compressed]: the archive tools against baselines that do
// the same work, side by side on one generated corpus (default 200 MB, 5 runs, both
// kinds of archive):
//   stored pack and stored unpack    against cp -r of the same files,
//   compressed pack (every core)     against LZO1X-999 of the same files on one thread,
//                                    reading them and writing the streams,
//   compressed unpack (every core)   against decoding and writing the same files on one
//                                    thread, and against decoding alone in memory on as
//                                    many threads as the unpacking decodes with.
// The two sides run in turn (A B A B ...) after one warm-up pair; each ratio is taken
// pair by pair, so a drift in the machine's speed hits both sides. Every timed run's
// output is checked against the input afterwards, outside the timing. Before each run
// the written pages of earlier runs are flushed (sync), so no run pays for another;
// inputs stay in the page cache. Wall and CPU time (all threads, user + system) are
// printed as median [min-max]. No verdict: the figures are for reading.

#include "Corpus.h"

#include "rfa/ArchiveReader.h"
#include "rfa/ArchiveWriter.h"
#include "rfa/Extract.h"
#include "rfa/FileIo.h"
#include "rfa/Lzo.h"
#include "rfa/Pipeline.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace tarvelon;

namespace {

const char* const base = "bf1942/levels/Bench";

struct Times {
    double wall = 0;
    double cpu = 0;
};

double seconds(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

double cpuOf(const rusage& usage)
{
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Times work done in this process: wall clock and the CPU time of all its threads.
Times timeInProcess(const std::function<void()>& work)
{
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    getrusage(RUSAGE_SELF, &after);
    return {std::chrono::duration<double>(end - start).count(), cpuOf(after) - cpuOf(before)};
}

// Times a program run to its end: wall clock and the CPU time the system counted for it.
Times timeProgram(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + arguments[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " failed");
    return {std::chrono::duration<double>(end - start).count(), cpuOf(usage)};
}

std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

[[noreturn]] void wrongOutput(const std::string& what)
{
    std::fprintf(stderr, "bench_rfa: wrong output: %s\n", what.c_str());
    std::exit(1);
}

// Every file below expected is below actual with the same bytes, and nothing else is.
void checkTree(const fs::path& expected, const fs::path& actual)
{
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(expected)) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        const fs::path other = actual / fs::relative(entry.path(), expected);
        if (contents(entry.path()) != contents(other))
            wrongOutput(other.string() + " differs from its input");
    }
    std::size_t found = 0;
    for (const auto& entry : fs::recursive_directory_iterator(actual))
        found += entry.is_regular_file() ? 1u : 0u;
    if (found != files)
        wrongOutput(actual.string() + " holds " + std::to_string(found) + " files, not " + std::to_string(files));
}

struct Corpus {
    fs::path root;
    fs::path source;
    std::uint64_t bytes = 0;
    std::vector<fs::path> files;                     // in the archives' order
    std::vector<std::string> segments;               // the bytes cut as the packer cuts them
    std::vector<std::vector<std::uint8_t>> streams;  // their LZO1X-999 streams
    fs::path storedArchive, compressedArchive;

    explicit Corpus(std::uint64_t megabytes)
    {
        root = fs::temp_directory_path() / ("tarvelon-bench-rfa-" + std::to_string(std::random_device{}()));
        fs::remove_all(root);
        source = root / "src";
        bytes = bench::makeCorpus(source, megabytes);
        // In the packer's order, the order of the archive's entries and streams.
        for (const rfa::SourceFile& file : rfa::collectFiles(source, base)) {
            files.push_back(file.host);
            const std::string data = contents(file.host);
            for (std::size_t at = 0; at < data.size(); at += rfa::segmentSize)
                segments.push_back(data.substr(at, rfa::segmentSize));
        }
        storedArchive = root / "stored.rfa";
        compressedArchive = root / "compressed.rfa";
        rfa::packFolder(source, base, storedArchive);
        rfa::PackOptions compress;
        compress.compress = true;
        rfa::packFolder(source, base, compressedArchive, compress);
        // The streams as the archive holds them, for decoding in memory.
        rfa::ArchiveReader reader(compressedArchive);
        for (std::size_t i = 0; i < reader.entries().size(); ++i) {
            if (reader.entries()[i].layout != rfa::EntryLayout::Segmented)
                continue;
            auto cursor = reader.segments(i);
            std::vector<std::uint8_t> stream;
            std::uint32_t plain = 0;
            while (cursor.next(stream, plain))
                streams.push_back(stream);
        }
    }
    ~Corpus() { fs::remove_all(root); }

    // A fresh, empty folder of that name below root.
    fs::path fresh(const char* name) const
    {
        const fs::path out = root / name;
        fs::remove_all(out);
        fs::create_directories(out);
        return out;
    }
};

// What the packed archive holds is the corpus, entry by entry.
void checkArchive(const Corpus& corpus, const fs::path& archive)
{
    rfa::ArchiveReader reader(archive);
    if (reader.entries().size() != corpus.files.size())
        wrongOutput(archive.string() + " holds " + std::to_string(reader.entries().size()) + " entries");
    for (std::size_t i = 0; i < reader.entries().size(); ++i) {
        std::string data;
        reader.read(i, [&](const std::uint8_t* p, std::size_t n) { data.append(reinterpret_cast<const char*>(p), n); });
        const std::string name = reader.entries()[i].name.substr(std::strlen(base) + 1);
        if (data != contents(corpus.source / name))
            wrongOutput(archive.string() + ": entry " + name + " differs from its file");
    }
}

// One-core LZO1X-999 of the corpus files as the packer reads them: each file read,
// cut into segments, compressed, and the streams written one after the other, each
// behind its two sizes.
void lzo999OneThread(const Corpus& corpus, const fs::path& output)
{
    rfa::lzo::Compressor compressor;
    rfa::io::OutputFile out(output);
    std::string segment(rfa::segmentSize, '\0');
    std::vector<std::uint8_t> stream;
    for (const fs::path& file : corpus.files) {
        rfa::io::InputFile in(file);
        while (const std::size_t got = in.readSome(segment.data(), segment.size())) {
            compressor.compress(std::string_view(segment.data(), got), stream);
            std::uint8_t sizes[8];
            rfa::io::putU32(sizes, std::uint32_t(stream.size()));
            rfa::io::putU32(sizes + 4, std::uint32_t(got));
            out.write(sizes, sizeof sizes);
            out.write(stream.data(), stream.size());
        }
    }
    out.close();
}

// The streams lzo999OneThread wrote decode to the corpus's segments, in order.
void checkStreams(const Corpus& corpus, const fs::path& output)
{
    const std::string bytes = contents(output);
    std::vector<std::uint8_t> plain;
    std::size_t at = 0;
    for (const std::string& segment : corpus.segments) {
        if (at + 8 > bytes.size())
            wrongOutput(output.string() + " ends early");
        const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data() + at);
        const std::uint32_t size = rfa::io::getU32(p), plainSize = rfa::io::getU32(p + 4);
        plain.resize(plainSize);
        if (plainSize != segment.size() || at + 8 + size > bytes.size()
            || rfa::lzo::decompressExact(p + 8, size, plain.data(), plainSize) != 0
            || std::memcmp(plain.data(), segment.data(), plainSize) != 0)
            wrongOutput(output.string() + ": a stream does not decode to its segment");
        at += 8 + size;
    }
    if (at != bytes.size())
        wrongOutput(output.string() + " has bytes over");
}

// The files of the archive decoded and written on this thread alone, each into a
// temporary file renamed when complete, as the unpacking writes them.
void decodeAndWriteOneThread(const fs::path& archive, const fs::path& target)
{
    rfa::ArchiveReader reader(archive);
    for (std::size_t i = 0; i < reader.entries().size(); ++i) {
        const fs::path file = target / reader.entries()[i].name;
        fs::create_directories(file.parent_path());
        const fs::path temp = file.parent_path() / ".tvtmp-bench";
        rfa::io::OutputFile out(temp, false);
        reader.read(i, [&](const std::uint8_t* data, std::size_t size) { out.write(data, size); });
        out.close();
        fs::rename(temp, file);
    }
}

// Decodes every stream in memory on threads threads, each a share of the segments;
// every result is compared with its segment on the way. The count of those that
// differ.
std::size_t decodeInMemory(const Corpus& corpus, unsigned threads)
{
    std::vector<std::size_t> wrong(threads, 0);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            std::vector<std::uint8_t> out(rfa::segmentSize);
            for (std::size_t i = t; i < corpus.streams.size(); i += threads) {
                const auto& stream = corpus.streams[i];
                const std::string& segment = corpus.segments[i];
                if (rfa::lzo::decompressExact(stream.data(), stream.size(), out.data(), segment.size()) != 0
                    || std::memcmp(out.data(), segment.data(), segment.size()) != 0)
                    ++wrong[t];
            }
        });
    for (auto& worker : workers)
        worker.join();
    std::size_t total = 0;
    for (const std::size_t w : wrong)
        total += w;
    return total;
}

struct Side {
    const char* name;
    std::function<void()> prepare;  // outside the timing
    std::function<Times()> run;
    std::function<void()> check;  // outside the timing
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string spread(const std::vector<double>& values, const char* format)
{
    char text[96];
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    std::snprintf(text, sizeof text, format, median(values), *low, *high);
    return text;
}

Times timed(const Side& side)
{
    side.prepare();
    sync();
    const Times times = side.run();
    side.check();
    return times;
}

// Runs a and b in turn, runs times each after a warm-up pair, and prints both sides
// and the speed of a against b (b's time over a's, pair by pair).
void compare(const char* what, const Side& a, const Side& b, int runs, std::uint64_t bytes, const char* goal)
{
    timed(a);
    timed(b);
    std::vector<double> wallA, cpuA, wallB, cpuB, ratio;
    for (int i = 0; i < runs; ++i) {
        const Times ta = timed(a);
        const Times tb = timed(b);
        wallA.push_back(ta.wall);
        cpuA.push_back(ta.cpu);
        wallB.push_back(tb.wall);
        cpuB.push_back(tb.cpu);
        ratio.push_back(tb.wall / ta.wall);
    }
    const double mb = double(bytes) / double(1 << 20);
    std::printf("\n%s\n", what);
    for (const auto& [side, wall, cpu] : {std::tuple{&a, &wallA, &cpuA}, std::tuple{&b, &wallB, &cpuB}}) {
        std::printf("  %-34s wall %s s  CPU %s s  %6.0f MB/s\n", side->name, spread(*wall, "%.3f [%.3f-%.3f]").c_str(),
                    spread(*cpu, "%.3f [%.3f-%.3f]").c_str(), mb / median(*wall));
    }
    std::printf("  speed of the first against the second: %s (goal %s); CPU time %.2fx of it\n",
                spread(ratio, "%.2fx [%.2f-%.2f]").c_str(), goal, median(cpuA) / median(cpuB));
}

std::string loadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::uint64_t megabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 200;
    const int runs = std::max(argc > 2 ? std::atoi(argv[2]) : 5, 1);
    const std::string only = argc > 3 ? argv[3] : "";
    if (!only.empty() && only != "stored" && only != "compressed") {
        std::fprintf(stderr, "usage: bench_rfa [MB] [runs] [stored|compressed]\n");
        return 2;
    }
    const bool stored = only != "compressed", compressed = only != "stored";
    const unsigned cores = rfa::workerThreads(0);
    const Corpus corpus(megabytes);
    std::printf("Corpus: %llu bytes in %zu files, %zu segments; %d runs a side; %u processors; load %s\n",
                static_cast<unsigned long long>(corpus.bytes), corpus.files.size(), corpus.segments.size(), runs, cores,
                loadAverage().c_str());

    const fs::path copy = corpus.root / "copy";
    const Side cpCopy{"cp -r", [&] { fs::remove_all(copy); },
                      [&] {
                          return timeProgram({"cp", "-r", corpus.source.string(), copy.string()});
                      },
                      [&] { checkTree(corpus.source, copy); }};

    const fs::path packed = corpus.root / "pack/out.rfa";
    const Side packStored{"rfa::packFolder stored", [&] { corpus.fresh("pack"); },
                          [&] { return timeInProcess([&] { rfa::packFolder(corpus.source, base, packed); }); },
                          [&] { checkArchive(corpus, packed); }};
    if (stored)
        compare("Stored pack against cp -r", packStored, cpCopy, runs, corpus.bytes, ">= 0.9x");

    const fs::path unpacked = corpus.root / "unpack";
    const Side unpackStored{"rfa::extractArchive stored", [&] { corpus.fresh("unpack"); },
                            [&] { return timeInProcess([&] { rfa::extractArchive(corpus.storedArchive, unpacked); }); },
                            [&] { checkTree(corpus.source, unpacked / base); }};
    if (stored)
        compare("Stored unpack against cp -r", unpackStored, cpCopy, runs, corpus.bytes, ">= 0.9x");

    rfa::PackOptions compress;
    compress.compress = true;
    const Side packCompressed{
        "rfa::packFolder -Compress", [&] { corpus.fresh("pack"); },
        [&] { return timeInProcess([&] { rfa::packFolder(corpus.source, base, packed, compress); }); },
        [&] { checkArchive(corpus, packed); }};
    const fs::path streams = corpus.root / "pack/streams";
    const Side lzoOneThread{"LZO1X-999, one thread", [&] { corpus.fresh("pack"); },
                            [&] { return timeInProcess([&] { lzo999OneThread(corpus, streams); }); },
                            [&] { checkStreams(corpus, streams); }};
    if (compressed)
        compare("Compressed pack against one-thread LZO1X-999 of the same files", packCompressed, lzoOneThread, runs,
                corpus.bytes, ">= 1.8x with both cores free");

    const Side unpackCompressed{
        "rfa::extractArchive compressed", [&] { corpus.fresh("unpack"); },
        [&] { return timeInProcess([&] { rfa::extractArchive(corpus.compressedArchive, unpacked); }); },
        [&] { checkTree(corpus.source, unpacked / base); }};
    const fs::path decoded = corpus.root / "decoded";
    const Side decodeOneThread{
        "decode and write, one thread", [&] { corpus.fresh("decoded"); },
        [&] { return timeInProcess([&] { decodeAndWriteOneThread(corpus.compressedArchive, decoded); }); },
        [&] { checkTree(corpus.source, decoded / base); }};
    if (compressed)
        compare("Compressed unpack against decoding and writing the same files on one thread", unpackCompressed,
                decodeOneThread, runs, corpus.bytes, ">= 1.5x");

    std::size_t wrong = 0;
    char name[64];
    std::snprintf(name, sizeof name, "decode in memory, %u threads", cores);
    const Side decodeAlone{name, [] {}, [&] { return timeInProcess([&] { wrong += decodeInMemory(corpus, cores); }); },
                           [&] {
                               if (wrong)
                                   wrongOutput("a stream decoded in memory differs from its segment");
                           }};
    if (compressed)
        compare("Compressed unpack against decoding alone in memory (the limit)", unpackCompressed, decodeAlone, runs,
                corpus.bytes, "close to 1x");

    std::printf("\nLoad at the end: %s\n", loadAverage().c_str());
    return 0;
}
