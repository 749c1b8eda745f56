#pragma once

#include <csignal>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvelon::testsupport {

// Stand-ins for the writer of a temporary file that a killed run left: a process that
// has ended but stays a zombie while nobody collects it (as under a container's first
// process that collects none), and one that still runs; both gone with this object.
class WriterProcesses {
public:
    WriterProcesses()
    {
        zombie = fork();
        if (zombie == 0)
            _exit(0);
        running = fork();
        if (running == 0) {
            pause();
            _exit(0);
        }
        // Ended once its status can be taken; it is left there.
        while (waitid(P_PID, id_t(zombie), nullptr, WEXITED | WNOWAIT) != 0) {
        }
    }
    ~WriterProcesses()
    {
        kill(running, SIGKILL);
        waitpid(running, nullptr, 0);
        waitpid(zombie, nullptr, 0);
    }
    WriterProcesses(const WriterProcesses&) = delete;
    WriterProcesses& operator=(const WriterProcesses&) = delete;

    pid_t zombie = -1;
    pid_t running = -1;
};

}  // namespace tarvelon::testsupport
