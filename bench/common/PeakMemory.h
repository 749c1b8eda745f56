#pragma once

// POSIX only: the benchmarks that measure memory are not built on Windows.

#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tarvelon::bench {

struct ChildRun {
    long peakKiB = -1;  // peak resident memory
    int exitStatus = -1;
};

// Runs program with arguments (the first is the name it is given) in folder, or in
// this process's folder when folder is null, with its output discarded. Returns its
// peak resident memory and exit status, also when it fails.
inline ChildRun runMeasured(const char* program, std::vector<std::string> arguments, const char* folder = nullptr)
{
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        if (folder && chdir(folder) != 0)
            _exit(127);
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::freopen("/dev/null", "w", stdout);
        execv(program, argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status))
        return {};
    return {usage.ru_maxrss, WEXITSTATUS(status)};
}

// The same for a run that must succeed: its peak in KiB, or -1 when it fails.
inline long peakMemoryKiB(const char* program, std::vector<std::string> arguments, const char* folder = nullptr)
{
    const ChildRun run = runMeasured(program, std::move(arguments), folder);
    return run.exitStatus == 0 ? run.peakKiB : -1;
}

}  // namespace tarvelon::bench
