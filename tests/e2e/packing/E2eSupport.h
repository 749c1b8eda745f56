#pragma once

#include "lines/StepError.h"
#include "packing/Wait.h"
#include "platform/BatchFile.h"
#include "rfa/ArchiveReader.h"

#include "TestSupport.h"

#include <filesystem>
#include <map>
#include <string>

namespace tarvelon::testsupport {

// The batch runner and archive tools of this build, without terminal windows.
struct BuiltTools {
    BuiltTools()
    {
        platform::setBatchRunner(TARVELON_BUILD_ROOT "/tarvelon-batch");
        platform::setBatchTerminal(false);
    }
    ~BuiltTools() { platform::setBatchRunner({}); }
};

// A batch runner alone in a folder, beside no archive tool.
struct RunnerWithoutTools {
    explicit RunnerWithoutTools(const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        const auto runner = folder / "tarvelon-batch";
        std::filesystem::copy_file(TARVELON_BUILD_ROOT "/tarvelon-batch", runner);
        platform::setBatchRunner(runner.string());
        platform::setBatchTerminal(false);
    }
    ~RunnerWithoutTools() { platform::setBatchRunner({}); }
};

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

// Every file below root as base + "/" + its relative path -> contents.
inline std::map<std::string, std::string> folderContents(const std::filesystem::path& root, const std::string& base)
{
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            contents[base + "/" + std::filesystem::relative(entry.path(), root).generic_string()] =
                readFile(entry.path());
    return contents;
}

inline packing::WaitStatus waitFor(packing::ArchiveWait& wait)
{
    return packing::waitBlocking(wait, {std::chrono::milliseconds(20), std::chrono::seconds(60)});
}

} // namespace tarvelon::testsupport
