#pragma once

#include "project/MapProject.h"

#include "TestSupport.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvelon::testsupport {

// A program folder with the installation layout, the fixture's templates in
// "temp/con files" and a level (the small map unless named) unpacked in
// "bf1942/levels/small", inspected.
struct GenerateFixture {
    TempDir dir;
    project::MapProject p;
    std::string levelFolder;  // the map's own level folder, as intake leaves it
    std::string addonFolder;  // as the program spells it

    explicit GenerateFixture(int worldSize = 2048, std::string_view level = "generate/small-map/map");

    std::filesystem::path map() const { return dir / "bf1942/levels/small"; }
    std::filesystem::path addon() const { return dir / "bf1942/levels/small_001"; }
};

// Every file below root (relative, "/" separated, sorted) with its size; folders end with "/".
std::string treeOf(const std::filesystem::path& root);

}  // namespace tarvelon::testsupport
