/*
 * Reads DDS pictures into RGBA Images. parseHeader checks the 128-byte header and the pixel
 * format, ddsLevel walks the mip chain to locate a level, and readDdsLevel decodes one level
 * either in full or as 4 x 4 block means. Callers holding the whole file use readDds. Others take
 * readDdsHeaderOnly, pick a level with ddsLevelToShow, then pass only that level's bytes to
 * readDdsLevel, which checks their length. Failures throw StepError naming the file.
 */
#include "picture/Dds.h"

#include "lines/StepError.h"
#include "lines/Text.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tarvelon::picture {

namespace {

constexpr std::size_t headerEnd = 128;
constexpr std::uint32_t largestFullSide = 2048;

// Little-endian with no bounds check; parseHeader requires headerEnd bytes before any read.
std::uint32_t word32(std::string_view bytes, std::size_t at)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data() + at);
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

[[noreturn]] void refuse(const std::string& name, const std::string& why)
{
    throw StepError("Cannot read picture \"" + name + "\": " + why + ".");
}

std::string size(std::uint32_t w, std::uint32_t h)
{
    return lines::formatInt(w) + " x " + lines::formatInt(h);
}

BlockFormat blockFormat(DdsFormat format)
{
    // Anything not Dxt1 or Dxt3 maps to Dxt5; every caller reaches this only for compressed
    // formats.
    return format == DdsFormat::Dxt1 ? BlockFormat::Dxt1 : format == DdsFormat::Dxt3 ? BlockFormat::Dxt3 : BlockFormat::Dxt5;
}

// A channel of an uncompressed pixel scaled to 8 bits; 255 for a channel the format
// does not have (alpha, mostly).
std::uint8_t channel(std::uint32_t pixel, std::uint32_t mask)
{
    if (mask == 0)
        return 255;
    // Scales the masked value to 255, rounding down: for a 16-bit red mask 0xF800, shift is 11 and
    // maximum 31, so a raw 16 gives 16 * 255 / 31 = 131.
    const int shift = std::countr_zero(mask);
    const std::uint32_t maximum = mask >> shift;
    return std::uint8_t(((pixel & mask) >> shift) * 255u / maximum);
}

}  // namespace

namespace {

DdsHeader parseHeader(std::string_view bytes, const std::string& name, bool checkPixels)
{
    // A correct magic with too few bytes, or fewer than 4 bytes, reports a truncated header; only
    // a wrong magic reports a non-DDS file.
    if (bytes.size() < headerEnd || bytes.substr(0, 4) != "DDS ")
        refuse(name, bytes.size() >= 4 && bytes.substr(0, 4) != "DDS " ? "it is no DDS file" : "it ends inside its header");
    DdsHeader header;
    // Height precedes width in the header.
    header.height = word32(bytes, 12);
    header.width = word32(bytes, 16);
    if (header.width == 0 || header.height == 0)
        refuse(name, "it claims a size of " + size(header.width, header.height));
    if (header.width > maxDdsSide || header.height > maxDdsSide)
        refuse(name, "its size " + size(header.width, header.height) + " is larger than "
                   + size(maxDdsSide, maxDdsSide));
    const std::string_view fourCc = bytes.substr(84, 4);
    // Partial blocks round up: 10 x 6 gives 3 x 2 = 6 blocks, 48 bytes in DXT1.
    const std::uint64_t blocks = std::uint64_t((header.width + 3) / 4) * ((header.height + 3) / 4);
    std::string formatName(fourCc);
    if (fourCc == "DXT1" || fourCc == "DXT3" || fourCc == "DXT5") {
        header.format = fourCc == "DXT1" ? DdsFormat::Dxt1 : fourCc == "DXT3" ? DdsFormat::Dxt3 : DdsFormat::Dxt5;
        header.level0Bytes = blocks * blockBytes(blockFormat(header.format));
    } else if (word32(bytes, 84) == 0) {
        header.format = DdsFormat::Uncompressed;
        header.bitCount = word32(bytes, 88);
        for (int i = 0; i < 4; ++i)
            header.masks[i] = word32(bytes, 92 + 4 * std::size_t(i));
        // A zero alpha mask is allowed; channel then makes every pixel opaque.
        const bool masked = header.masks[0] && header.masks[1] && header.masks[2];
        if ((header.bitCount != 16 && header.bitCount != 24 && header.bitCount != 32) || !masked)
            refuse(name, "its pixel format (" + lines::formatInt(header.bitCount)
                       + " bits, no colour masks) is neither DXT1, DXT3, DXT5 nor uncompressed RGB");
        // Rows are taken as tightly packed; the header's pitch is not used.
        header.level0Bytes = std::uint64_t(header.width) * header.height * (header.bitCount / 8);
        formatName = lines::formatInt(header.bitCount) + "-bit RGB";
    } else {
        std::string shown;
        for (const char c : fourCc)
            shown += c >= 32 && c < 127 ? c : '?';
        refuse(name, "its pixel format \"" + shown + "\" is neither DXT1, DXT3, DXT5 nor uncompressed RGB");
    }
    // Only level 0 is checked here; the size is at least headerEnd, so the subtraction cannot
    // wrap.
    if (checkPixels && bytes.size() - headerEnd < header.level0Bytes)
        refuse(name, "it ends after " + lines::formatInt(std::int64_t(bytes.size() - headerEnd)) + " bytes of pixels, where "
                   + size(header.width, header.height) + " " + formatName + " needs "
                   + lines::formatInt(std::int64_t(header.level0Bytes)));
    return header;
}

}  // namespace

DdsHeader readDdsHeader(std::string_view bytes, const std::string& name)
{
    return parseHeader(bytes, name, true);
}

DdsHeader readDdsHeaderOnly(std::string_view bytes, const std::string& name)
{
    return parseHeader(bytes, name, false);
}

DdsLevel ddsLevel(const DdsHeader& header, int level)
{
    DdsLevel at;
    at.offset = headerEnd;
    // Each pass adds the previous level's bytes to the offset, then sizes level i; the level is
    // clamped to 0..maxDdsLevel. For 256 x 256 DXT1, level 0 is 32768 bytes at 128, so level 1
    // lies at 32896.
    for (int i = 0; i <= std::clamp(level, 0, maxDdsLevel); ++i) {
        at.offset += at.bytes;
        at.width = std::max(1u, header.width >> i);
        at.height = std::max(1u, header.height >> i);
        at.bytes = header.format == DdsFormat::Uncompressed
            ? std::uint64_t(at.width) * at.height * (header.bitCount / 8)
            : std::uint64_t((at.width + 3) / 4) * ((at.height + 3) / 4) * blockBytes(blockFormat(header.format));
    }
    return at;
}

int ddsLevelToShow(const DdsHeader& header, double shownWidth, std::uint64_t fileSize)
{
    int chosen = 0;
    // Keeps the last level that passes; the walk stops at the first one narrower than shownWidth,
    // running past the file's end, or where the width halves to zero. Width 1024 shown 100 wide
    // gives level 3 (128 wide), as level 4 is 64. A fileSize of 0 keeps level 0.
    for (int level = 1; level <= maxDdsLevel; ++level) {
        const DdsLevel at = ddsLevel(header, level);
        if (at.width < shownWidth || at.offset + at.bytes > fileSize || (header.width >> level) == 0)
            break;
        chosen = level;
    }
    return chosen;
}

bool ddsReduced(const DdsHeader& header, bool reduce)
{
    // Must match readDdsLevel's test for level 0.
    return reduce || header.width > largestFullSide || header.height > largestFullSide;
}

Image readDds(std::string_view bytes, const std::string& name, bool reduce)
{
    const DdsHeader header = readDdsHeader(bytes, name);
    return readDdsLevel(bytes.substr(headerEnd), header, 0, name, reduce);
}

Image readDdsLevel(std::string_view levelBytes, const DdsHeader& header, int level, const std::string& name,
                   bool reduce)
{
    const DdsLevel at = ddsLevel(header, level);
    // levelBytes starts at the level itself, so only its length is compared, not the offset.
    if (levelBytes.size() < at.bytes)
        refuse(name, "it ends after " + lines::formatInt(std::int64_t(levelBytes.size())) + " bytes of pixels"
                   + (level > 0 ? " of mip level " + lines::formatInt(level) : std::string()) + ", where "
                   + size(at.width, at.height) + " needs " + lines::formatInt(std::int64_t(at.bytes)));
    const auto* data = reinterpret_cast<const std::uint8_t*>(levelBytes.data());
    const int w = int(at.width), h = int(at.height);
    // Judged by this level's size, so a small mip level of a large picture decodes in full.
    const bool reduced = reduce || at.width > largestFullSide || at.height > largestFullSide;

    if (header.format == DdsFormat::Uncompressed) {
        const std::size_t step = header.bitCount / 8;
        // Pixels are row-major and unpadded, read little-endian.
        const auto pixelAt = [&](int x, int y) {
            const std::uint8_t* p = data + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * step;
            std::uint32_t v = 0;
            for (std::size_t i = 0; i < step; ++i)
                v |= std::uint32_t(p[i]) << (8 * i);
            return v;
        };
        const auto decoded = [&](int x, int y, std::uint8_t* out) {
            const std::uint32_t v = pixelAt(x, y);
            for (int c = 0; c < 4; ++c)
                out[c] = channel(v, header.masks[c]);
        };
        if (!reduced) {
            Image full(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    decoded(x, y, full.at(x, y));
            return full;
        }
        // Straight into the means, so a large picture is never held whole.
        Image small((w + 3) / 4, (h + 3) / 4);
        for (int by = 0; by < small.height; ++by)
            for (int bx = 0; bx < small.width; ++bx) {
                std::uint32_t sum[4] = {0, 0, 0, 0}, n = 0;
                for (int y = by * 4; y < std::min(h, by * 4 + 4); ++y)
                    for (int x = bx * 4; x < std::min(w, bx * 4 + 4); ++x, ++n) {
                        std::uint8_t p[4];
                        decoded(x, y, p);
                        for (int c = 0; c < 4; ++c)
                            sum[c] += p[c];
                    }
                for (int c = 0; c < 4; ++c)
                    small.at(bx, by)[c] = std::uint8_t((sum[c] + n / 2) / n);
            }
        return small;
    }

    const BlockFormat format = blockFormat(header.format);
    const std::size_t stride = blockBytes(format);
    const int blocksWide = (w + 3) / 4, blocksHigh = (h + 3) / 4;
    // Blocks lie row by row, stride bytes apart; blockMean uses endpoints and index counts without
    // decoding pixels.
    if (reduced) {
        Image small(blocksWide, blocksHigh);
        const std::uint8_t* block = data;
        for (int by = 0; by < blocksHigh; ++by)
            for (int bx = 0; bx < blocksWide; ++bx, block += stride)
                blockMean(format, block, small.at(bx, by));
        return small;
    }
    Image full(w, h);
    std::uint8_t pixels[64];
    const std::uint8_t* block = data;
    for (int by = 0; by < blocksHigh; ++by)
        for (int bx = 0; bx < blocksWide; ++bx, block += stride) {
            decodeBlock(format, block, pixels);
            // Only pixels inside w and h are copied, clipping the edge blocks when a side is not a
            // multiple of 4.
            for (int py = 0; py < 4 && by * 4 + py < h; ++py)
                for (int px = 0; px < 4 && bx * 4 + px < w; ++px)
                    std::memcpy(full.at(bx * 4 + px, by * 4 + py), pixels + 4 * (py * 4 + px), 4);
        }
    return full;
}

}  // namespace tarvelon::picture
