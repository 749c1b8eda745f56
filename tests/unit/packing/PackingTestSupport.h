#pragma once

#include "packing/Wait.h"
#include "project/MapProject.h"

#include "TestSupport.h"
#include "ToolSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace tarvelon::testsupport {

// A program folder with the installation layout, and the run's project in it.
struct ProgramFolderTest : ::testing::Test {
    TempDir dir;
    project::MapProject p;

    ProgramFolderTest()
    {
        makeProgramLayout(dir.path());
        p.programFolder = dir.folder();
    }
};

inline bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Waits as the command line does; Failed after limit.
inline packing::WaitStatus waitToEnd(packing::ArchiveWait& wait,
                                     std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    return packing::waitBlocking(wait, {limit});
}

}  // namespace tarvelon::testsupport
