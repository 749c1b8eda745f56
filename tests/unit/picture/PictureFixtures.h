#pragma once

// Pictures, heightmaps and pathmaps of our own making, written from the formats.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarvelon::picturetest {

using Colour = std::uint32_t;  // 0xRRGGBBAA
using Paint = std::function<Colour(int x, int y)>;  // y = 0 is the top row as seen

inline void putWord(std::string& out, std::uint32_t v, int bytes = 4)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char(v >> (8 * i) & 0xFF));
}

inline std::uint8_t channel(Colour c, int i)
{
    return std::uint8_t(c >> (24 - 8 * i));
}

// The 128 bytes of magic and header; fourCc empty for an uncompressed picture.
inline std::string ddsHeader(std::uint32_t w, std::uint32_t h, std::string_view fourCc, std::uint32_t bits = 0,
                             const std::uint32_t masks[4] = nullptr)
{
    std::string out = "DDS ";
    putWord(out, 124);
    putWord(out, 0x1007);  // flags, which readers must not trust
    putWord(out, h);
    putWord(out, w);
    putWord(out, 0);  // pitch, often 0 in real files
    putWord(out, 0);
    putWord(out, 8);  // a mip count that does not match what follows
    out.append(44, '\0');
    putWord(out, 32);
    putWord(out, fourCc.empty() ? 0x41u : 0x4u);
    out.append(fourCc.empty() ? std::string(4, '\0') : std::string(fourCc));
    putWord(out, bits);
    for (int i = 0; i < 4; ++i)
        putWord(out, masks ? masks[i] : 0);
    out.append(20, '\0');
    return out;
}

// Every 4 x 4 block one colour, its top-left pixel's.
inline std::string dds(std::string_view fourCc, int w, int h, const Paint& paint)
{
    std::string out = ddsHeader(std::uint32_t(w), std::uint32_t(h), fourCc);
    for (int by = 0; by < (h + 3) / 4; ++by)
        for (int bx = 0; bx < (w + 3) / 4; ++bx) {
            const Colour c = paint(bx * 4, by * 4);
            const std::uint8_t a = channel(c, 3);
            if (fourCc == "DXT3")
                out.append(8, char((a >> 4) * 17));
            else if (fourCc == "DXT5")
                out += std::string{char(a), char(a)} + std::string(6, '\0');
            const auto c565 = std::uint32_t((channel(c, 0) >> 3) << 11 | (channel(c, 1) >> 2) << 5 | channel(c, 2) >> 3);
            putWord(out, c565, 2);
            putWord(out, c565, 2);
            putWord(out, 0);  // every pixel the first colour
        }
    return out;
}

// Uncompressed: 32 bits BGRA, 24 bits BGR or 16 bits R5G6B5, as real files mask them.
inline std::string ddsUncompressed(int bits, int w, int h, const Paint& paint)
{
    const std::uint32_t m32[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    const std::uint32_t m24[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    const std::uint32_t m16[4] = {0xF800, 0x07E0, 0x001F, 0};
    std::string out = ddsHeader(std::uint32_t(w), std::uint32_t(h), "", std::uint32_t(bits),
                                bits == 32 ? m32 : bits == 24 ? m24 : m16);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Colour c = paint(x, y);
            const std::uint32_t r = channel(c, 0), g = channel(c, 1), b = channel(c, 2), a = channel(c, 3);
            if (bits == 16)
                putWord(out, (r >> 3) << 11 | (g >> 2) << 5 | b >> 3, 2);
            else
                putWord(out, a << 24 | r << 16 | g << 8 | b, bits / 8);
        }
    return out;
}

// Uncompressed true-colour TGA, 32 bits; rows stored top first or bottom first.
inline std::string tga(int w, int h, const Paint& paint, bool topOrigin)
{
    std::string out;
    out += std::string{0, 0, 2};
    out.append(5, '\0');
    putWord(out, 0, 2);
    putWord(out, 0, 2);
    putWord(out, std::uint32_t(w), 2);
    putWord(out, std::uint32_t(h), 2);
    out.push_back(32);
    out.push_back(char(topOrigin ? 0x28 : 0x08));
    for (int row = 0; row < h; ++row) {
        const int y = topOrigin ? row : h - 1 - row;
        for (int x = 0; x < w; ++x) {
            const Colour c = paint(x, y);
            out += std::string{char(channel(c, 2)), char(channel(c, 1)), char(channel(c, 0)), char(channel(c, 3))};
        }
    }
    return out;
}

// side x side samples, the first row z = 0 (south).
inline std::string heightmap(int side, const std::function<std::uint16_t(int column, int row)>& sample)
{
    std::string out;
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column)
            putWord(out, sample(column, row), 2);
    return out;
}

}  // namespace tarvelon::picturetest
