// The block decoder takes every 8 or 16 bytes a DDS file holds, whatever they are.

#include "picture/Dxt.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

using namespace tarvelon;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 16)
        return 0;
    for (const picture::BlockFormat format :
         {picture::BlockFormat::Dxt1, picture::BlockFormat::Dxt3, picture::BlockFormat::Dxt5}) {
        std::uint8_t pixels[64];
        std::uint8_t mean[4];
        picture::decodeBlock(format, data, pixels);
        picture::blockMean(format, data, mean);
        // The shortcut for small pictures gives the mean of the decoded pixels, but for
        // their mixed colours being rounded down.
        for (int c = 0; c < 4; ++c) {
            int sum = 0;
            for (int i = 0; i < 16; ++i)
                sum += pixels[4 * i + c];
            const int exact = (sum + 8) / 16;
            require(mean[c] >= exact - 1 && mean[c] <= exact + 1, "a block's mean is the mean of its pixels");
        }
        if (format != picture::BlockFormat::Dxt1)
            continue;
        // Only the three-colour mode has transparent pixels, and they are black.
        const bool threeColours = (data[0] | data[1] << 8) <= (data[2] | data[3] << 8);
        for (int i = 0; i < 16; ++i) {
            const std::uint8_t* p = pixels + 4 * i;
            require(p[3] == 255 || (threeColours && p[3] == 0 && !p[0] && !p[1] && !p[2]),
                    "DXT1 is opaque but for black in the three-colour mode");
        }
    }
    return 0;
}
