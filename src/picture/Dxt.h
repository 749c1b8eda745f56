#pragma once

#include <cstddef>
#include <cstdint>

// The block compression of DDS pictures: 4 x 4 pixels a block, DXT1 in 8 bytes, DXT3
// and DXT5 in 16 (an alpha block, then a DXT1 colour block).
namespace tarvelon::picture {

enum class BlockFormat { Dxt1, Dxt3, Dxt5 };

constexpr std::size_t blockBytes(BlockFormat format)
{
    return format == BlockFormat::Dxt1 ? 8 : 16;
}

// One block's 16 pixels, RGBA, row by row.
void decodeBlock(BlockFormat format, const std::uint8_t* block, std::uint8_t* pixels);

// The mean of one block's 16 pixels, RGBA, from its endpoints and how often each index
// occurs: what a picture shown at a quarter of its size or less needs of a block,
// without expanding its pixels. Within 1 of the decoded pixels' mean, whose mixed
// colours are rounded down.
void blockMean(BlockFormat format, const std::uint8_t* block, std::uint8_t* mean);

}  // namespace tarvelon::picture
