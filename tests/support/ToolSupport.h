#pragma once

#include "platform/BatchFile.h"
#include "platform/PendingFile.h"
#include "rfa/ArchiveReader.h"

#include "TestSupport.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

// The batch runner and the archive tools in tests: which runner starts a test's
// batches, waiting for their end, and what an archive holds. The built programs are
// found through TARVELON_BUILD_ROOT, which every test target defines.
namespace tarvelon::testsupport {

// Batches started while it lives run with runner and open no terminal window; the
// default runner is back once it goes.
class RunnerScope {
public:
    explicit RunnerScope(const std::string& runner)
    {
        platform::setBatchRunner(runner);
        platform::setBatchTerminal(false);
    }
    ~RunnerScope() { platform::setBatchRunner({}); }
    RunnerScope(const RunnerScope&) = delete;
    RunnerScope& operator=(const RunnerScope&) = delete;
};

// The batch runner of this build, which finds the archive tools beside it.
struct BuiltTools : RunnerScope {
    BuiltTools() : RunnerScope(TARVELON_BUILD_ROOT "/tarvelon-batch") {}
};

// A copy of the batch runner alone in folder, beside no archive tool.
struct RunnerWithoutTools : RunnerScope {
    explicit RunnerWithoutTools(const std::filesystem::path& folder) : RunnerScope(copyInto(folder)) {}

private:
    static std::string copyInto(const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(TARVELON_BUILD_ROOT "/tarvelon-batch", folder / "tarvelon-batch");
        return (folder / "tarvelon-batch").string();
    }
};

// A stand-in for the batch runner: a shell script that runs body in the batch's folder
// and ignores the batch file, so a test decides what "the tools" produce and when.
struct StubRunner : RunnerScope {
    StubRunner(const TempDir& dir, const std::string& body) : RunnerScope(script(dir, body)) {}

private:
    static std::string script(const TempDir& dir, const std::string& body)
    {
        const auto file = dir / "stub-runner.sh";
        writeFile(file, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        return file.string();
    }
};

// What durable commits force to the disk while it lives, in order, each with what the
// target file holds at that moment: "file .tvtmp- (new) / target: old" for a
// temporary file holding "new", "folder out / target: new" for a folder.
class SyncLog {
public:
    explicit SyncLog(std::filesystem::path target) : m_target(std::move(target))
    {
        platform::testing::observeSyncs([this](const std::filesystem::path& path, bool folder) {
            std::string name = path.filename().string();
            if (name.starts_with(".tvtmp-"))
                name = ".tvtmp-";
            const auto held = [](const std::filesystem::path& file) {
                return std::filesystem::exists(file) ? readFile(file) : std::string("nothing");
            };
            events.push_back((folder ? "folder " + name : "file " + name + " (" + held(path) + ")")
                             + " / target: " + held(m_target));
        });
    }
    ~SyncLog() { platform::testing::observeSyncs({}); }
    SyncLog(const SyncLog&) = delete;
    SyncLog& operator=(const SyncLog&) = delete;

    std::vector<std::string> events;

private:
    std::filesystem::path m_target;
};

// Waits until the batch has ended; false on a time-out.
inline bool waitUntilEnded(platform::BatchProcess& batch, std::chrono::seconds limit = std::chrono::seconds(60))
{
    return batch.waitFor(limit);
}

// Entry name -> contents.
inline std::map<std::string, std::string> archiveContents(const std::filesystem::path& archive)
{
    rfa::ArchiveReader reader(archive);
    std::map<std::string, std::string> contents;
    for (std::size_t i = 0; i < reader.entries().size(); ++i) {
        std::string& bytes = contents[reader.entries()[i].name];
        reader.read(i, [&](const std::uint8_t* data, std::size_t size) {
            bytes.append(reinterpret_cast<const char*>(data), size);
        });
    }
    return contents;
}

}  // namespace tarvelon::testsupport
