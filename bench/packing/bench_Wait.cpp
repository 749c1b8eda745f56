// The program's CPU use while the first packing waits for an archive that a batch takes
// 5 seconds to (not) produce: the command line's sleeping loop and the window's
// progress dialog, side by side with the floor (sleeping through the same time) and a
// busy loop that tests the same files without pausing. Goal: near zero, close to the
// floor. TARVELON_BENCH_WAIT_SECONDS changes the batch's run time.
#include "packing/FirstPacking.h"
#include "packing/Wait.h"
#include "platform/BatchFile.h"

#include <benchmark/benchmark.h>

#ifdef TARVELON_BENCH_WINDOW
#include "app/PackingWait.h"

#include <QApplication>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace fs = std::filesystem;
using namespace tarvelon;

namespace {

double cpuSeconds()
{
#ifdef _WIN32
    return 0;
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
#endif
}

int waitSeconds()
{
    const char* value = std::getenv("TARVELON_BENCH_WAIT_SECONDS");
    return value && *value ? std::atoi(value) : 5;
}

// A program folder whose batch runner runs for the wait's length and packs nothing.
struct SlowBatch {
    fs::path root = fs::temp_directory_path() / ("tarvelon-bench-wait-" + std::to_string(std::rand()));
    project::MapProject project;

    SlowBatch()
    {
        fs::create_directories(root / "out");
        const fs::path runner = root / "slow-runner.sh";
        std::ofstream(runner) << "#!/bin/sh\nsleep " << waitSeconds() << "\n";
        fs::permissions(runner, fs::perms::owner_all);
        platform::setBatchRunner(runner.string());
        platform::setBatchTerminal(false);
        project.programFolder = root.string() + "/";
        project.mapName = "Berlin";
    }
    ~SlowBatch()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// Counts the tests a wait makes.
struct Counting : packing::ArchiveWait {
    packing::ArchiveWait& inner;
    long polls = 0;
    explicit Counting(packing::ArchiveWait& wait) : inner(wait) {}
    packing::WaitStatus poll() override
    {
        ++polls;
        return inner.poll();
    }
    std::string awaited() const override { return inner.awaited(); }
};

void report(benchmark::State& state, double cpu, double wall, long polls)
{
    state.counters["cpu_ms"] = cpu * 1000;
    state.counters["cpu_percent"] = wall > 0 ? 100 * cpu / wall : 0;
    state.counters["polls"] = double(polls);
}

template <typename Wait>
void measure(benchmark::State& state, Wait&& wait)
{
    for (auto _ : state) {
        SlowBatch batch;
        packing::FirstPacking packing(batch.project, batch.project.programFolder + "out/Berlin_001");
        const double cpu0 = cpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        const long polls = wait(packing);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        report(state, cpuSeconds() - cpu0, wall, polls);
    }
}

// Floor: no tests at all, a sleep as long as the batch runs.
void BM_WaitSleepOnlyFloor(benchmark::State& state)
{
    measure(state, [](packing::FirstPacking&) {
        std::this_thread::sleep_for(std::chrono::seconds(waitSeconds()));
        return 0L;
    });
}

// The command line's wait: a loop that sleeps between the tests.
void BM_WaitCommandLineLoop(benchmark::State& state)
{
    measure(state, [](packing::FirstPacking& packing) {
        Counting counting(packing);
        packing::waitBlocking(counting);
        return counting.polls;
    });
}

#ifdef TARVELON_BENCH_WINDOW
// The window's wait: the progress dialog's timer in the event loop (offscreen).
void BM_WaitWindowDialog(benchmark::State& state)
{
    measure(state, [](packing::FirstPacking& packing) {
        Counting counting(packing);
        app::waitWithProgressDialog(nullptr, counting, {}, "Packing your addon...");
        return counting.polls;
    });
}
#endif

// Ceiling: the same tests in a loop that never pauses.
void BM_WaitBusyLoopCeiling(benchmark::State& state)
{
    measure(state, [](packing::FirstPacking& packing) {
        long polls = 1;
        while (packing.poll().state == packing::WaitStatus::State::Waiting)
            ++polls;
        return polls;
    });
}

}  // namespace

BENCHMARK(BM_WaitSleepOnlyFloor)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaitCommandLineLoop)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
#ifdef TARVELON_BENCH_WINDOW
BENCHMARK(BM_WaitWindowDialog)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_WaitBusyLoopCeiling)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
#ifdef TARVELON_BENCH_WINDOW
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
