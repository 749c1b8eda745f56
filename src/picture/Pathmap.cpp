/*
 * Reads, writes and renders pathmaps: grids of blocked pixels kept one bit per pixel in 64-bit
 * words, row by row. readPathmap checks a little-endian header of power-of-two exponents. It then
 * decodes each block either through a table of special cells or from inline packed pixel values,
 * and marks only the values with all their bits set. pathmapBytes writes a map back in that
 * layout, nextLevel builds the next coarser level, and blockedLayer resamples a map into a
 * frame-sized translucent image.
 */
#include "picture/Pathmap.h"

#include "lines/StepError.h"
#include "lines/Text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace tarvelon::picture {

namespace {

constexpr std::size_t headerBytes = 6 * 4;  // five fields and the count of special cells
// The two special cells pathmapBytes writes, at index 0 and index 1, for fully free and fully
// blocked blocks.
constexpr std::uint32_t allFree = 0x00000000u, allBlocked = 0xFFFFFFFFu;

// Little-endian 32-bit read; every caller first makes sure four bytes remain.
std::uint32_t word32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void putWord(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char(v >> (8 * i) & 0xFF));
}

[[noreturn]] void damaged(const std::string& name, const std::string& why)
{
    throw StepError("Pathmap \"" + name + "\" is damaged: " + why + ".");
}

std::string count(std::int64_t n)
{
    return lines::formatInt(n);
}

}  // namespace

// Uses bit column % 64 of word column / 64 in the row. Callers keep column and row inside width
// and height.
void Pathmap::setBlocked(int column, int row, bool value)
{
    std::uint64_t& word = bits[std::size_t(row) * wordsPerRow() + std::size_t(column) / 64];
    const std::uint64_t bit = std::uint64_t(1) << (column % 64);
    word = value ? word | bit : word & ~bit;
}

// Sets count bits from column in one row, up to a word at a time. E.g. column 60 and count 10 set
// bits 60..63 of word 0, then bits 0..5 of word 1. A take of 64 is special-cased because shifting
// by 64 is undefined.
void Pathmap::setBlockedRun(int column, int row, int count)
{
    std::uint64_t* words = bits.data() + std::size_t(row) * wordsPerRow();
    for (int c = column; c < column + count;) {
        const int bit = c % 64, take = std::min(64 - bit, column + count - c);
        const std::uint64_t ones = take == 64 ? ~std::uint64_t(0) : ((std::uint64_t(1) << take) - 1) << bit;
        words[c / 64] |= ones;
        c += take;
    }
}

// Turns world metres into a pixel. Points outside the map count as free, and NaN does too, because
// the negated test also fails for it.
bool Pathmap::blockedAt(double x, double z) const
{
    const double side = pixelMetres();
    const double c = std::floor(x / side), r = std::floor(z / side);
    if (!(c >= 0 && r >= 0 && c < width && r < height))
        return false;
    return blocked(int(c), int(r));
}

std::size_t Pathmap::blockedCount() const
{
    std::size_t n = 0;
    for (const std::uint64_t w : bits)
        n += std::size_t(std::popcount(w));
    return n;
}

// Width and height are the number of blocks along each axis times blockSide pixels, and the grid
// starts all free.
Pathmap Pathmap::sized(int blocksXBits, int blocksZBits, int blockMetresBits, int pixelMetresBits)
{
    Pathmap map;
    map.blocksXBits = blocksXBits;
    map.blocksZBits = blocksZBits;
    map.blockMetresBits = blockMetresBits;
    map.pixelMetresBits = pixelMetresBits;
    map.width = (1 << blocksXBits) * map.blockSide();
    map.height = (1 << blocksZBits) * map.blockSide();
    map.bits.assign(map.wordsPerRow() * std::size_t(map.height), 0);
    return map;
}

Pathmap readPathmap(std::string_view bytes, const std::string& name, bool pixels)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t size = bytes.size();
    if (size < headerBytes)
        damaged(name, "it ends inside its header (" + count(std::int64_t(size)) + " bytes)");
    std::int64_t field[5];
    for (int i = 0; i < 5; ++i)
        field[i] = std::int32_t(word32(data + 4 * i));
    // Accepted ranges: 0..30 for the first two fields, 0..16 for field 2, field 3 at most field 2
    // and within 8 of it, and field 4 at most 3, so a pixel takes 1, 2, 4 or 8 bits.
    const bool headerFits = field[0] >= 0 && field[0] <= 30 && field[1] >= 0 && field[1] <= 30 && field[2] >= 0
        && field[2] <= 16 && field[3] >= 0 && field[3] <= field[2] && field[2] - field[3] <= 8 && field[4] >= 0
        && field[4] <= 3;
    if (!headerFits)
        damaged(name, "its header " + count(field[0]) + " " + count(field[1]) + " " + count(field[2]) + " "
                    + count(field[3]) + " " + count(field[4]) + " describes no pathmap");
    const std::uint32_t specials = word32(data + 20);
    // With exponents of at most 30, blocks fits in 64 bits, and the next test compares in unsigned
    // 64-bit arithmetic, so its products cannot wrap.
    const std::int64_t blocksX = std::int64_t(1) << field[0], blocksZ = std::int64_t(1) << field[1];
    const std::int64_t blocks = blocksX * blocksZ;
    // Every block takes a record of four bytes at least: the file bounds the count
    // before anything is allocated.
    if (std::uint64_t(specials) * 4 + std::uint64_t(blocks) * 4 > size - headerBytes)
        damaged(name, "it claims " + count(specials) + " special cells and " + count(blocks)
                    + " blocks, more than its " + count(std::int64_t(size)) + " bytes can hold");
    const std::int64_t blockSide = std::int64_t(1) << (field[2] - field[3]);
    const std::int64_t pixelBits = std::int64_t(1) << field[4];
    // A block smaller than a byte (32 m pixels in 64 m blocks) takes the whole byte.
    const std::int64_t blockBytes = (blockSide * blockSide * pixelBits + 7) / 8;
    // Bounds the pixel dimensions before sized allocates anything; this check also runs when
    // pixels is false.
    if (blocksX * blockSide > maxPathmapSide || blocksZ * blockSide > maxPathmapSide)
        damaged(name, "it claims " + count(blocksX * blockSide) + " x " + count(blocksZ * blockSide)
                    + " pixels, more than " + count(maxPathmapSide) + " a side");
    std::vector<std::uint32_t> cells(specials);
    for (std::uint32_t i = 0; i < specials; ++i)
        cells[i] = word32(data + headerBytes + 4 * std::size_t(i));

    // With pixels false no grid is allocated: the file is only checked, and its header fields are
    // kept.
    Pathmap map = pixels ? Pathmap::sized(int(field[0]), int(field[1]), int(field[2]), int(field[3])) : Pathmap();
    map.blocksXBits = int(field[0]), map.blocksZBits = int(field[1]);
    map.blockMetresBits = int(field[2]), map.pixelMetresBits = int(field[3]);
    map.bitsExp = int(field[4]);
    const auto side = int(blockSide);
    // All-ones mask for one pixel's value; e.g. 2-bit pixels give 3, and only the value 3 counts
    // as blocked.
    const std::uint32_t pixelMask = (1u << pixelBits) - 1;
    std::size_t at = headerBytes + 4 * std::size_t(specials);
    // Blocks run row-major from the lower-left corner: b % blocksX picks the block column and b /
    // blocksX the block row, each times side pixels.
    for (std::int64_t b = 0; b < blocks; ++b) {
        const std::string which = "block " + count(b + 1) + " of " + count(blocks);
        if (size - at < 4)
            damaged(name, "it ends before " + which);
        const std::int32_t record = std::int32_t(word32(data + at));
        at += 4;
        const int left = int(b % blocksX) * side, bottom = int(b / blocksX) * side;
        // A non-negative record indexes the special-cell table and gives the whole block one
        // value; a negative record means packed pixels follow inline.
        if (record >= 0) {
            if (std::uint32_t(record) >= specials)
                damaged(name, which + " names special cell " + count(record) + ", but there are " + count(specials));
            const std::uint32_t cell = cells[std::size_t(record)];
            // A special cell blocks the whole block when its low pixel bits are all ones and it is
            // not zero; e.g. 0xFFFFFFFF blocks and 0 leaves the block free.
            if (pixels && cell != allFree && (cell & pixelMask) == pixelMask)
                for (int r = 0; r < side; ++r)
                    map.setBlockedRun(left, bottom + r, side);
            continue;
        }
        if (size - at < std::size_t(blockBytes))
            damaged(name, "it ends inside " + which);
        const std::uint8_t* block = data + at;
        at += std::size_t(blockBytes);
        if (!pixels)
            continue;
        // Fast path for one-bit pixels in blocks whose side is a multiple of 8: each byte lands
        // whole in a word. left and c are multiples of 8, so a byte never straddles two words.
        if (pixelBits == 1 && side % 8 == 0) {
            // Rows of whole bytes, least significant bit first as in the map's words.
            for (int r = 0; r < side; ++r) {
                std::uint64_t* row = map.bits.data() + std::size_t(bottom + r) * map.wordsPerRow();
                for (int c = 0; c < side; c += 8) {
                    const std::uint64_t byte = block[(std::size_t(r) * std::size_t(side) + std::size_t(c)) / 8];
                    const int column = left + c;
                    row[column / 64] |= byte << (column % 64);
                }
            }
            continue;
        }
        // General path: each pixel's value is pulled from its bit offset and compared with the
        // mask.
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c) {
                const std::size_t bit = (std::size_t(r) * std::size_t(side) + std::size_t(c)) * std::size_t(pixelBits);
                const std::uint32_t value = block[bit / 8] >> (bit % 8) & pixelMask;
                if (value == pixelMask)
                    map.setBlocked(left + c, bottom + r, true);
            }
    }
    // Trailing bytes also count as damage, so the records must end exactly at the end of the file.
    if (at != size)
        damaged(name, count(std::int64_t(size - at)) + " bytes follow its last block");
    return map;
}

void checkFitsWorld(const Pathmap& map, int worldSize, const std::string& name)
{
    if (map.worldWidth() == worldSize && map.worldHeight() == worldSize)
        return;
    throw StepError("Pathmap \"" + name + "\" does not fit the world: it covers " + count(map.worldWidth()) + " x "
                    + count(map.worldHeight()) + " m, the world is " + count(worldSize) + " x " + count(worldSize)
                    + ".");
}

// The fifth header field is written as 0, so each pixel takes one bit. Uniform blocks point to
// special cell 0 or 1, while a mixed block gets the record 0xFFFFFFFF, negative as an int32,
// followed by its bits row by row from bit 0, in the layout readPathmap decodes.
std::string pathmapBytes(const Pathmap& map)
{
    std::string out;
    for (const int f : {map.blocksXBits, map.blocksZBits, map.blockMetresBits, map.pixelMetresBits, 0})
        putWord(out, std::uint32_t(f));
    putWord(out, 2);
    putWord(out, allFree);
    putWord(out, allBlocked);
    const int side = map.blockSide();
    const int blocksX = 1 << map.blocksXBits, blocksZ = 1 << map.blocksZBits;
    std::vector<std::uint8_t> pixels;
    for (int b = 0; b < blocksX * blocksZ; ++b) {
        const int left = (b % blocksX) * side, bottom = (b / blocksX) * side;
        std::size_t blocked = 0;
        pixels.assign((std::size_t(side) * std::size_t(side) + 7) / 8, 0);  // a byte at least
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c)
                if (map.blocked(left + c, bottom + r)) {
                    const std::size_t bit = std::size_t(r) * std::size_t(side) + std::size_t(c);
                    pixels[bit / 8] = std::uint8_t(pixels[bit / 8] | 1u << (bit % 8));
                    ++blocked;
                }
        if (blocked == 0 || blocked == std::size_t(side) * std::size_t(side)) {
            putWord(out, blocked == 0 ? 0 : 1);
            continue;
        }
        putWord(out, 0xFFFFFFFFu);
        out.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());
    }
    return out;
}

// sized is given a pixel exponent one higher, and a coarse pixel is blocked when any of the fine
// pixels that halve onto it, up to 2 x 2, is blocked.
Pathmap nextLevel(const Pathmap& map)
{
    Pathmap next = Pathmap::sized(map.blocksXBits, map.blocksZBits, map.blockMetresBits, map.pixelMetresBits + 1);
    for (int r = 0; r < map.height; ++r)
        for (int c = 0; c < map.width; ++c)
            if (map.blocked(c, r))
                next.setBlocked(c / 2, r / 2, true);
    return next;
}

Image blockedLayer(const Pathmap& map, double worldSize, std::uint32_t colour)
{
    // Starts fully transparent; pixels with no blocked cell under them stay clear.
    Image layer(frameSize, frameSize, 0);
    if (map.width == 0 || worldSize <= 0)
        return layer;
    const double frameMetres = worldSize / frameSize;  // a picture pixel's side
    const double side = map.pixelMetres();
    // Returns the half-open range of pathmap pixels under [from, to) on one axis, clamped to the
    // map. E.g. with 4 m pixels, a frame pixel covering 6..10 m gives floor 1 and ceil 3, so
    // pixels 1 and 2.
    const auto span = [&](double from, double to, int limit) {
        int first = std::max(0, int(std::floor(from / side)));
        int last = std::min(limit, int(std::ceil(to / side)));
        if (last <= first && first < limit)  // smaller than a pathmap pixel: the one under its centre
            first = std::max(0, int(std::floor((from + to) / 2 / side))), last = std::min(limit, first + 1);
        return std::pair{first, last};
    };
    // The colour's alpha is scaled by the blocked share; e.g. alpha 0xA0 (160) with 3 of 4 pixels
    // blocked gives 120.
    const auto alpha = double(colour & 0xFF);
    for (int py = 0; py < frameSize; ++py) {
        // Picture rows run south from the north edge; pathmap rows north from z = 0.
        const auto [rowFirst, rowLast] = span(worldSize - (py + 1) * frameMetres, worldSize - py * frameMetres,
                                              map.height);
        for (int px = 0; px < frameSize; ++px) {
            const auto [columnFirst, columnLast] = span(px * frameMetres, (px + 1) * frameMetres, map.width);
            if (rowFirst >= rowLast || columnFirst >= columnLast)
                continue;
            std::size_t blocked = 0;
            for (int r = rowFirst; r < rowLast; ++r)
                for (int c = columnFirst; c < columnLast; ++c)
                    blocked += map.blocked(c, r);
            if (blocked == 0)
                continue;
            // Frame pixels that are only partly blocked come out fainter rather than being
            // dropped.
            const double share = double(blocked) / double((rowLast - rowFirst) * (columnLast - columnFirst));
            std::uint8_t* out = layer.at(px, py);
            out[0] = std::uint8_t(colour >> 24), out[1] = std::uint8_t(colour >> 16), out[2] = std::uint8_t(colour >> 8);
            out[3] = std::uint8_t(std::lround(alpha * share));
        }
    }
    return layer;
}

// E.g. "Tank0" and level 1 give "Pathfinding/Tank0Level1Map.raw", the form mapOfPathmap takes
// apart.
std::string pathmapFile(std::string_view mapName, int level)
{
    return "Pathfinding/" + std::string(mapName) + "Level" + lines::formatInt(level) + "Map.raw";
}

}  // namespace tarvelon::picture
