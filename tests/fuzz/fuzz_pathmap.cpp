// Pathmaps lie in downloaded levels and addons: the reader takes whatever a file holds.

#include "lines/StepError.h"
#include "picture/Pathmap.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace tarvelon;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    picture::Pathmap map;
    try {
        map = picture::readPathmap(bytes, "p.raw");
    } catch (const StepError& e) {
        // A refusal must carry the file name in double quotes, and it ends this input; any other
        // exception escapes and counts as a crash.
        require(std::string(e.what()).find("\"p.raw\"") != std::string::npos, "a refusal names the file");
        return 0;
    }
    require(map.width <= picture::maxPathmapSide && map.height <= picture::maxPathmapSide, "sides within the bound");
    require(map.bits.size() == map.wordsPerRow() * std::size_t(map.height), "one bit a pixel");
    // What is read is written back the same, pixel for pixel.
    if (map.bitsExp == 0) {
        // Only maps whose bitsExp is zero go through the writer and back. The second read is not
        // caught, so a refusal of the writer's own output aborts.
        const picture::Pathmap again = picture::readPathmap(picture::pathmapBytes(map), "again.raw");
        require(again.bits == map.bits, "read, written and read again gives the same pixels");
    }
    // The layer is drawn only for sides up to 2048, and it must come out 512 by 512 whatever the
    // map's size.
    if (map.width <= 2048 && map.height <= 2048) {
        const picture::Image layer = picture::blockedLayer(map, double(map.worldWidth()), 0xFF000080u);
        require(layer.width == 512 && layer.height == 512, "the layer covers the picture");
    }
    return 0;
}
