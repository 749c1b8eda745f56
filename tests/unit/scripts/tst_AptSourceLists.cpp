// The Windows build takes LZO's Debian source package through apt's own sources: the
// private source list names the source packages of every archive the system takes
// binary packages from.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;
using namespace tarvelon::testsupport;

TEST(AptSourceLists, sourcePackagesOfEveryArchiveTheSystemTakesBinariesFrom)
{
    TempDir dir;
    const fs::path in = fixturePath("scripts/apt-sources/in");
    const std::string command = "bash '" TARVELON_SCRIPTS "/apt-source-lists.sh' '" + (dir / "apt").string() + "' '"
        + (in / "sources.list").string() + "' '" + (in / "sources.list.d").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    // Commented-out, disabled and source-only entries stay out; options and keys stay.
    std::map<std::string, std::string> lists;
    for (auto& [name, bytes] : filesBelow(dir / "apt"))
        if (name.starts_with("sources.list"))
            lists[name] = std::move(bytes);
    EXPECT_EQ(lists, filesBelow(fixturePath("scripts/apt-sources/expected")));
    EXPECT_TRUE(fs::is_directory(dir / "apt/lists/partial"));
}
