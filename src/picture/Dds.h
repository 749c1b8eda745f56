#pragma once

#include "picture/Dxt.h"
#include "picture/Image.h"

#include <cstddef>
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

// Magic and header: level 0 starts after them.
inline constexpr std::size_t ddsHeaderSize = 128;

// Larger sides are refused: no level's picture comes near, and a picture is always
// shown at 512 x 512.
inline constexpr std::uint32_t maxDdsSide = 8192;

// The header of bytes, checked against what the file holds. StepError
// "Cannot read picture "name": ..." when it is no DDS picture this reader takes.
DdsHeader readDdsHeader(std::string_view bytes, const std::string& name);

// The header alone, from the file's first ddsHeaderSize bytes at least; the pixels are
// checked when a level is read.
DdsHeader readDdsHeaderOnly(std::string_view bytes, const std::string& name);

// Where a level of the mip chain lies in the file (level 0 after the header, each next
// one after the one before) and its size.
struct DdsLevel {
    std::uint64_t offset = 0, bytes = 0;
    std::uint32_t width = 0, height = 0;
};
DdsLevel ddsLevel(const DdsHeader& header, int level);

// The smallest level of the mip chain still at least shownWidth wide that a file of
// fileSize bytes holds whole (the header's count of levels is not trusted); 0 when it
// holds no such level.
int ddsLevelToShow(const DdsHeader& header, double shownWidth, std::uint64_t fileSize);

// One level's pixels from its bytes, as ddsLevel places them. With reduce (and always
// for a level wider or higher than 2048) every 4 x 4 pixels become their mean. StepError
// naming the file when the bytes are fewer than the level needs.
Image readDdsLevel(std::string_view levelBytes, const DdsHeader& header, int level, const std::string& name,
                   bool reduce);

// Level 0 of the picture. With reduce set, every 4 x 4 pixels (a block) become their
// mean: a quarter of the size each way, for a picture drawn that small anyway; pictures
// wider or higher than 2048 are always reduced, so no decoded picture holds more than
// 2048 x 2048 pixels.
Image readDds(std::string_view bytes, const std::string& name, bool reduce = false);

// Whether readDds(..., reduce) gives block means for a picture of that header.
bool ddsReduced(const DdsHeader& header, bool reduce);

inline constexpr int maxDdsLevel = 13;  // 8192 halved down to 1

}  // namespace tarvelon::picture
