// DDS pictures come from downloaded levels: the reader takes whatever a file holds.

#include "lines/StepError.h"
#include "picture/Dds.h"
#include "picture/LevelPicture.h"
#include "picture/LevelSource.h"
#include "picture/Tga.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace tarvelon;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Both passes read the same bytes, first at full size and then asking for reduction;
    // ddsReduced tells from the header whether the reduction applies.
    for (const bool reduce : {false, true}) {
        try {
            const picture::DdsHeader header = picture::readDdsHeader(bytes, "m.dds");
            require(header.width <= picture::maxDdsSide && header.height <= picture::maxDdsSide,
                    "sides within the bound");
            // Level 0 follows the 128 bytes of DDS magic and header, so its size must fit in what
            // remains.
            require(header.level0Bytes <= size - 128, "level 0 lies in the file");
            const picture::Image image = picture::readDds(bytes, "m.dds", reduce);
            const bool reduced = picture::ddsReduced(header, reduce);
            // A reduced picture is a quarter of each side, rounded up: a width of 10 gives (10 +
            // 3) / 4 = 3.
            const auto w = int(reduced ? (header.width + 3) / 4 : header.width);
            const auto h = int(reduced ? (header.height + 3) / 4 : header.height);
            require(image.width == w && image.height == h, "the picture has the header's size");
            // The product is taken in size_t, so large sides cannot overflow int.
            require(image.rgba.size() == std::size_t(w) * std::size_t(h) * 4, "four bytes a pixel");
        } catch (const StepError& e) {
            require(std::string(e.what()).find("\"m.dds\"") != std::string::npos, "a refusal names the file");
        }
    }
    try {
        const picture::Image image = picture::readTga(bytes, "m.tga");
        require(image.width <= picture::maxTgaSide && image.height <= picture::maxTgaSide, "TGA sides within the bound");
    } catch (const StepError& e) {
        require(std::string(e.what()).find("\"m.tga\"") != std::string::npos, "a refusal names the file");
    }
    // As a level's in-game map: a damaged one is passed over, never thrown.
    const auto level = picture::LevelSource::fromMemory(
        {{"Textures/InGameMap.dds", bytes}, {"Init/Terrain.con", "GeometryTemplate.worldSize 1024\n"}});
    // The terrain script's world size 1024 matches the size passed here. Whatever the DDS held,
    // the picture shown is either absent or 512 by 512.
    const picture::LevelPicture shown = picture::levelPicture(level, 1024);
    require(shown.image.empty() || (shown.image.width == 512 && shown.image.height == 512), "512 x 512 or none");
    return 0;
}
