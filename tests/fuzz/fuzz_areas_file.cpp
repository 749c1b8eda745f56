// The areas file of "tarvelon-cli addon --areas" comes from the user: the parser may
// only refuse it with an AreasFileError. What it accepts is captured through a session
// as the command line does, down to the strategic areas script.

#include "cli/AreasFile.h"
#include "lines/StepError.h"
#include "platform/Files.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace tarvelon;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzz::Scratch scratch;
    std::vector<cli::AreaEntry> list;
    try {
        list = cli::parseAreasFile(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const cli::AreasFileError& e) {
        require(*e.what() != '\0', "a refusal says why");
        return 0;
    }

    require(!list.empty(), "an accepted file has an area");
    for (const auto& area : list) {
        const std::string& name = area.properties.name;
        require(!name.empty() && name.find_first_of("\r\n") == std::string::npos, "names are one line");
        require(area.first.x != area.second.x && area.first.y != area.second.y, "points share no row or column");
        require(area.properties.side != areas::Side::None, "every area has a side");
        for (const auto& neighbour : area.neighbours)
            require(
                std::any_of(list.begin(), list.end(), [&](const auto& a) { return a.properties.name == neighbour; }),
                "neighbours are areas of the file");
    }

    // The largest world gives the largest coordinates.
    project::MapProject project;
    project.worldSize = 4096;
    project.mapScale = 8;
    project.addonFolder = scratch.path().string() + "/";
    std::filesystem::create_directories(scratch.path() / "AI");
    session::Session run(project, "fuzz_areas_file");
    run.mainWindowShown();
    try {
        cli::captureAreas(run, list);
    } catch (const StepError& e) {
        // The parser refuses all the editor would: a file it accepts is never a failed step.
        fuzz::broken(e.what());
    }
    require(platform::fileExists(project.addonFolder + "AI\\StrategicAreas.con"), "the script is written");
    return 0;
}
