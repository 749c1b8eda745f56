/*
 * Helpers for the end-to-end packing tests: one maps a folder's files to base-prefixed names for
 * comparison with archive contents, the other blocks on an archive wait.
 */
#pragma once

#include "packing/Wait.h"

#include "TestSupport.h"
#include "ToolSupport.h"

#include <filesystem>
#include <map>
#include <string>

namespace tarvelon::testsupport {

// Every file below root as base + "/" + its relative path -> contents.
inline std::map<std::string, std::string> folderContents(const std::filesystem::path& root, const std::string& base)
{
    std::map<std::string, std::string> contents;
    for (auto& [relative, bytes] : filesBelow(root))
        contents[base + "/" + relative] = std::move(bytes);
    return contents;
}

inline packing::WaitStatus waitFor(packing::ArchiveWait& wait)
{
    // The 60-second limit bounds how long one test can block on a batch run.
    return packing::waitBlocking(wait, {std::chrono::seconds(60)});
}

}  // namespace tarvelon::testsupport
