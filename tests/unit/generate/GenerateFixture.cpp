/*
 * Builds a temporary program folder with the installation layout, the generation templates and one
 * level, then fills a MapProject as intake would leave it for that level. treeOf renders a
 * folder's content as sorted text, so tests can compare whole trees before and after a run.
 */
#include "GenerateFixture.h"

#include <algorithm>
#include <vector>

namespace fs = std::filesystem;

namespace tarvelon::testsupport {

GenerateFixture::GenerateFixture(int worldSize, std::string_view level)
{
    makeProgramLayout(dir.path());
    copyFixture("generate/small-map/templates", dir / "temp/con files");
    copyFixture(level, map());
    p.programFolder = dir.folder();
    p.mapName = "small";
    p.levelFolder = p.programFolder + "bf1942\\levels\\small\\";
    p.worldSize = worldSize;
    // Integer division: 2048 gives 4, 1024 gives 2.
    p.mapScale = worldSize / 512;
    levelFolder = p.levelFolder;
    addonFolder = p.programFolder + "bf1942\\levels\\small_001\\";
}

std::string treeOf(const fs::path& root)
{
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(entry.path(), root).generic_string();
        entries.push_back(entry.is_directory() ? rel + "/" : rel + " " + std::to_string(entry.file_size()));
    }
    // Sorting removes any dependence on directory iteration order.
    std::sort(entries.begin(), entries.end());
    std::string tree;
    for (const auto& e : entries)
        tree += e + "\n";
    return tree;
}

}  // namespace tarvelon::testsupport
