#pragma once

#include <chrono>
#include <string>

// One run at a time per program folder: two runs working at once would overwrite each
// other's batch files, state files and unpacked levels.
namespace tarvelon::platform {

// Holds the lock file programFolder + "tarvelon.lock" for as long as it lives; the file
// names the holding process and goes with the lock. A lock held in this process already is shared, so a step
// may run inside another. The system drops the lock of a run that ends or is killed.
class ProgramLock {
public:
    // Waits up to patience for the lock, then throws StepError naming the program and
    // process that hold it. program: the name this process goes by in that message.
    ProgramLock(const std::string& programFolder, const std::string& program,
                std::chrono::milliseconds patience = std::chrono::seconds(3));
    ~ProgramLock();
    ProgramLock(const ProgramLock&) = delete;
    ProgramLock& operator=(const ProgramLock&) = delete;

private:
    std::string m_file;
};

}  // namespace tarvelon::platform
