// The program's CPU use while the first packing waits for a batch that runs 10 seconds
// and produces nothing: the command line's wait and the window's progress dialog, side
// by side with the floor (sleeping through the same time without any wait). Five
// repetitions each (median, spread); each run's result is checked (the wait must end
// with "ended without producing"). Goal: at most 0.05% of a core while waiting. The
// window's wait also reports its CPU once the dialog is up (waiting_cpu_*), apart from
// the one-off cost of showing the dialog.
// TARVELON_BENCH_WAIT_SECONDS changes the batch's run time.
#include "packing/FirstPacking.h"
#include "packing/Wait.h"
#include "platform/BatchFile.h"

#include <benchmark/benchmark.h>

#ifdef TARVELON_BENCH_WINDOW
#include "app/PackingWait.h"

#include <QApplication>
#include <QTimer>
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
    return value && *value ? std::atoi(value) : 10;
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

void report(benchmark::State& state, double cpu, double wall)
{
    state.counters["cpu_ms"] = cpu * 1000;
    state.counters["cpu_percent"] = wall > 0 ? 100 * cpu / wall : 0;
}

// A wait on a batch that produces nothing must end saying so.
void check(benchmark::State& state, const packing::WaitStatus& status)
{
    if (status.state != packing::WaitStatus::State::Failed
        || status.message.find("ended without producing") == std::string::npos)
        state.SkipWithError(("unexpected end of the wait: " + status.message).c_str());
}

template <typename Wait>
void measure(benchmark::State& state, Wait&& wait)
{
    for (auto _ : state) {
        SlowBatch batch;
        packing::FirstPacking packing(batch.project, batch.project.programFolder + "out/Berlin_001");
        const double cpu0 = cpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        wait(state, packing);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        report(state, cpuSeconds() - cpu0, wall);
    }
}

// Floor: no wait at all, a sleep as long as the batch runs.
void BM_WaitSleepOnlyFloor(benchmark::State& state)
{
    measure(state, [](benchmark::State&, packing::FirstPacking&) {
        std::this_thread::sleep_for(std::chrono::seconds(waitSeconds()));
    });
}

// The command line's wait: blocked in the system until the batch's process ends.
void BM_WaitCommandLine(benchmark::State& state)
{
    measure(state,
            [](benchmark::State& s, packing::FirstPacking& packing) { check(s, packing::waitBlocking(packing)); });
}

#ifdef TARVELON_BENCH_WINDOW
// The window's wait: the progress dialog in the event loop (offscreen), woken by the
// batch's end. Besides the whole call, what it costs once the dialog is up (from half a
// second on, when it has been shown and painted): showing the dialog is a one-off cost
// that does not grow with the wait.
void BM_WaitWindowDialog(benchmark::State& state)
{
    constexpr auto shown = std::chrono::milliseconds(500);
    measure(state, [&](benchmark::State& s, packing::FirstPacking& packing) {
        double shownCpu = 0;
        std::chrono::steady_clock::time_point shownAt;
        const QObject context;  // no late timer after a wait that ended early
        QTimer::singleShot(shown, &context, [&] {
            shownCpu = cpuSeconds();
            shownAt = std::chrono::steady_clock::now();
        });
        check(s, app::waitWithProgressDialog(nullptr, packing, {}, "Packing your addon..."));
        if (shownAt == std::chrono::steady_clock::time_point())
            return;  // the wait ended before the dialog was up
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - shownAt).count();
        const double cpu = cpuSeconds() - shownCpu;
        s.counters["waiting_cpu_ms"] = cpu * 1000;
        s.counters["waiting_cpu_percent"] = waited > 0 ? 100 * cpu / waited : 0;
    });
}
#endif

}  // namespace

#define TARVELON_WAIT_BENCHMARK(name)                                                                                  \
    BENCHMARK(name)->Iterations(1)->Repetitions(5)->UseRealTime()->Unit(benchmark::kMillisecond)
TARVELON_WAIT_BENCHMARK(BM_WaitSleepOnlyFloor);
TARVELON_WAIT_BENCHMARK(BM_WaitCommandLine);
#ifdef TARVELON_BENCH_WINDOW
TARVELON_WAIT_BENCHMARK(BM_WaitWindowDialog);
#endif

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
