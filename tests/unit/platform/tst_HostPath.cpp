/*
 * Checks hostPath, which turns a program path into a host path. Backslashes become slashes. Each
 * component that exists under some letter case takes the spelling found on disk, and an exact
 * match wins over the others. Components that do not exist keep their spelling, and relative paths
 * stay relative.
 */
#include "platform/HostPath.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using tarvelon::platform::hostPath;
using tarvelon::testsupport::TempDir;

TEST(HostPath, resolvesEachComponentIgnoringCaseAfterAnExactMatch)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "Addon/GameTypes");
    std::filesystem::create_directories(dir / "Addon/SinglePlayer");
    tarvelon::testsupport::writeFile(dir / "Addon/SinglePlayer/SoldierSpawns.con", "");
    const std::string root = dir.folder();

    struct Case {
        const char* why;
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"backslashes become slashes", root + "Addon\\GameTypes\\", root + "Addon/GameTypes/"},
        {"existing folder in other case", root + "addon\\Gametypes\\Coop.con", root + "Addon/GameTypes/Coop.con"},
        {"mixed slashes and case", root + "Addon\\singleplayer/soldierspawns.con",
         root + "Addon/SinglePlayer/SoldierSpawns.con"},
        {"new component keeps its spelling", root + "Addon\\NewOne\\Sub\\x.con", root + "Addon/NewOne/Sub/x.con"},
        {"relative paths stay relative", "init\\terrain.con", "init/terrain.con"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(hostPath(c.in), c.out);
    }
}

TEST(HostPath, prefersTheExactSpellingWhenBothExist)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "AI");
    std::filesystem::create_directories(dir / "ai");
    EXPECT_EQ(hostPath(dir.folder() + "ai\\x"), dir.folder() + "ai/x");
    EXPECT_EQ(hostPath(dir.folder() + "AI\\x"), dir.folder() + "AI/x");
    // Ai matches neither folder exactly; the test expects AI, one of the two that match when case
    // is ignored.
    EXPECT_EQ(hostPath(dir.folder() + "Ai\\x"), dir.folder() + "AI/x");
}
