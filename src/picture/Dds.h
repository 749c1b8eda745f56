#pragma once

#include "picture/Dxt.h"
#include "picture/Image.h"

#include <cstdint>
#include <string>
#include <string_view>

// DDS pictures (a level's in-game map and colour tiles). Only the width, the height and
// the pixel format of the header are trusted: real files carry wrong mip counts,
// pitches and flags. Level 0 follows the 128 bytes of magic and header.
namespace tarvelon::picture {

enum class DdsFormat { Dxt1, Dxt3, Dxt5, Uncompressed };

struct DdsHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    DdsFormat format = DdsFormat::Dxt1;
    // Uncompressed only: bits a pixel (16, 24 or 32) and the channel masks.
    std::uint32_t bitCount = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    std::uint64_t level0Bytes = 0;
};

// Larger sides are refused: no level's picture comes near, and a picture is always
// shown at 512 x 512.
inline constexpr std::uint32_t maxDdsSide = 8192;

// The header of bytes, checked against what the file holds. StepError
// "Cannot read picture "name": ..." when it is no DDS picture this reader takes.
DdsHeader readDdsHeader(std::string_view bytes, const std::string& name);

// Level 0 of the picture. With reduce set, every 4 x 4 pixels (a block) become their
// mean: a quarter of the size each way, for a picture drawn that small anyway; pictures
// wider or higher than 2048 are always reduced, so no decoded picture holds more than
// 2048 x 2048 pixels.
Image readDds(std::string_view bytes, const std::string& name, bool reduce = false);

// Whether readDds(..., reduce) gives block means for a picture of that header.
bool ddsReduced(const DdsHeader& header, bool reduce);

}  // namespace tarvelon::picture
