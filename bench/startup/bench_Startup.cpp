// Start-up time: from starting tarvelon until its main window (and splash) are shown
// and it has left again, side by side with a minimal Qt window program started the
// same way. Goal: tarvelon takes no more than 1.5 times the minimal program.
//
// Both programs leave once their window is shown when TARVELON_QUIT_WHEN_SHOWN is set.
// Without a display the offscreen platform is used; under X (for instance Xvfb) set
// DISPLAY to measure with the real window system.
#include "platform/Process.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

using namespace tarvelon;

namespace {

double startSeconds(const char* program)
{
    const auto begin = std::chrono::steady_clock::now();
    platform::Process process = platform::Process::start(program, {}, {});
    const int status = process.wait();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    if (status != 0)
        std::abort();
    return took.count();
}

void prepareEnvironment()
{
    setenv("TARVELON_QUIT_WHEN_SHOWN", "1", 1);
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

void run(benchmark::State& state, const char* program)
{
    prepareEnvironment();
    for (auto _ : state)
        state.SetIterationTime(startSeconds(program));
}

void MinimalQtWindow(benchmark::State& state)
{
    run(state, BASELINE_PROGRAM);
}

void Tarvelon(benchmark::State& state)
{
    run(state, TARVELON_PROGRAM);
}

// Both programs in turns, so that both see the same machine; the ratio is the goal.
void TarvelonAgainstMinimal(benchmark::State& state)
{
    prepareEnvironment();
    double baseline = 0;
    double tarvelon = 0;
    for (auto _ : state) {
        baseline += startSeconds(BASELINE_PROGRAM);
        const double t = startSeconds(TARVELON_PROGRAM);
        tarvelon += t;
        state.SetIterationTime(t);
    }
    const double n = double(state.iterations());
    state.counters["minimal_ms"] = baseline / n * 1000;
    state.counters["tarvelon_ms"] = tarvelon / n * 1000;
    state.counters["ratio"] = tarvelon / baseline;
}

}  // namespace

BENCHMARK(MinimalQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(Tarvelon)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(TarvelonAgainstMinimal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

BENCHMARK_MAIN();
