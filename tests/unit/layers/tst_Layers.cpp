#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each folder below src/ includes only folders of a lower layer, never its own layer's
// neighbours nor anything above: the window and the command line sit on the session,
// the session on the steps, the steps on the project and the readers, those on the host
// and the lines.
const std::map<std::string, int> layerOf = {
    {"lines", 0},                                    //
    {"platform", 1},                                 //
    {"project", 2},  {"level", 2},    {"rfa", 2},    //
    {"intake", 3},   {"generate", 3}, {"areas", 3},  {"picture", 3},  //
    {"packing", 4},  {"check", 4},                   //
    {"session", 5},                                  //
    {"app", 6},      {"cli", 6},
};

struct Include {
    std::string file;  // relative to src/
    int line;
    std::string folder;
};

std::vector<Include> includesOf(const fs::path& root, const fs::path& file)
{
    static const std::regex include(R"(^\s*#\s*include\s*"([A-Za-z0-9_]+)/)");
    std::vector<Include> found;
    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line)
        if (std::smatch m; std::regex_search(text, m, include))
            found.push_back({fs::relative(file, root).generic_string(), line, m[1]});
    return found;
}

}  // namespace

TEST(Layers, noFolderIncludesItsOwnLayerOrOneAbove)
{
    const fs::path root = TARVELON_SOURCE_DIR;
    std::size_t files = 0;
    for (const auto& folder : fs::directory_iterator(root)) {
        if (!folder.is_directory())
            continue;
        const std::string name = folder.path().filename().string();
        const auto own = layerOf.find(name);
        if (own == layerOf.end()) {
            ADD_FAILURE() << "src/" << name << " has no layer: give it one in tst_Layers.cpp";
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            ++files;
            for (const Include& inc : includesOf(root, entry.path())) {
                if (inc.folder == name)
                    continue;
                const auto used = layerOf.find(inc.folder);
                if (used == layerOf.end())
                    continue;  // not one of ours, e.g. "nlohmann/json.hpp"
                EXPECT_LT(used->second, own->second) << "src/" << inc.file << ":" << inc.line << " includes "
                                                     << inc.folder << "/, which is not below " << name << "/";
            }
        }
    }
    EXPECT_GT(files, 50u) << "the sources were not found below " << root;
}
